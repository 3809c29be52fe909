#pragma once
// The patch engines' host on a terminal: messages on standard error, the
// preview on standard output when asked for, questions answered on the
// terminal (or all with Yes), a progress bar when standard error is a
// terminal. Ctrl+C, SIGTERM and SIGHUP are the cancel button; a second one
// during the stop ends the program at once.

#include "patch/patch_host.h"

#include <string>

namespace kx::cli {

class TerminalHost : public PatchHost {
public:
    TerminalHost(bool answerYes, bool showPreview);
    ~TerminalHost() override;

    void setTitle(std::string_view title) override;
    void replacePreview(std::string_view text) override { printPreview(text); }
    void appendPreview(std::string_view text) override { printPreview(text); }
    void enterBusyForm() override {}
    void leaveBusyForm() override {}
    bool pumpOneMessage() override;
    void repostQuit() override {}
    Answer messageBox(const std::string& text, unsigned style) override;

    // The signal that asked the run to stop, 0 when none did.
    int stopSignalSeen() const;

private:
    void printPreview(std::string_view text);
    void clearProgress();

    bool answerYes_;
    bool showPreview_;
    bool progressTty_;
    bool progressShown_ = false;
};

} // namespace kx::cli
