#pragma once
// A patch window stand-in: records what the engines show and answers from
// a script. `onPump` runs at every handed-over message (counted from 1) and
// may clear the busy flag or answer a quit request.

#include "patch/patch_host.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kx::test {

struct PatchMessage {
    std::string text;
    unsigned style;
};

class ScriptedPatchHost : public PatchHost {
public:
    std::vector<std::string> titles;
    std::string preview;
    std::vector<PatchMessage> messages;
    std::deque<Answer> answers; // empty: Ok for an OK box, else the default button's answer
    std::function<bool(ScriptedPatchHost&, int pump)> onPump;
    int pumps = 0;
    int busyFormEntered = 0;
    int busyFormLeft = 0;
    int quitsReposted = 0;

    void setTitle(std::string_view title) override { titles.emplace_back(title); }
    void replacePreview(std::string_view text) override { preview.assign(text); }
    void appendPreview(std::string_view text) override { preview.append(text); }
    void enterBusyForm() override { ++busyFormEntered; }
    void leaveBusyForm() override { ++busyFormLeft; }
    bool pumpOneMessage() override;
    void repostQuit() override { ++quitsReposted; }
    Answer messageBox(const std::string& text, unsigned style) override;

    // Texts of the messages shown, in order.
    std::vector<std::string> texts() const;
    // Clears the busy flag at the given pump, as the cancel button does.
    void cancelAtPump(int n);
};

} // namespace kx::test
