#pragma once
// Prompts that answer from a script and remember what was asked.

#include "platform/prompts.h"

#include <deque>
#include <string>
#include <vector>

namespace kx::test {

struct ShownMessage {
    std::string text;
    unsigned style;
    Owner owner;
};

class RecordingPrompts : public Prompts {
public:
    std::vector<ShownMessage> messages;
    std::deque<Answer> answers;                         // next message box answers; empty: Ok/Yes-less default Cancel
    std::deque<std::optional<std::string>> fileAnswers; // next dialog results
    std::vector<FileDialogRequest> fileRequests;
    int beeps = 0;
    // Paths the save dialog was refused with (its check said no).
    std::vector<std::string> refusedInDialog;

    Answer messageBox(const std::string& text, unsigned style, Owner owner) override;
    void beep() override { ++beeps; }
    std::optional<std::string> askFile(const FileDialogRequest& request) override;

    std::vector<std::string> texts() const;
};

} // namespace kx::test
