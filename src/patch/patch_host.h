#pragma once
// What the patch engines need of the window that runs them. In the program
// that is a Qt window pumping one event at a time; the command-line tool and
// the tests have their own.

#include "platform/prompts.h"

#include <string>
#include <string_view>

namespace kx {

// Asks the host to bring its message box to the foreground (completion
// notices of the creation engine).
inline constexpr unsigned kMbSetForeground = 0x10000;

class PatchHost {
public:
    virtual ~PatchHost() = default;

    virtual void setTitle(std::string_view title) = 0;
    virtual void replacePreview(std::string_view text) = 0;
    virtual void appendPreview(std::string_view text) = 0;
    virtual void enterBusyForm() = 0;
    virtual void leaveBusyForm() = 0;
    // Takes one pending message, if any, and handles it. True when it was a
    // quit request; the engine then stops and calls repostQuit().
    virtual bool pumpOneMessage() = 0;
    // Puts the quit request taken by pumpOneMessage() back, so that the
    // program still quits once the engine has returned.
    virtual void repostQuit() = 0;
    // Caption "Kestrix", owned by the patch window; "\r\n" breaks lines.
    virtual Answer messageBox(const std::string& text, unsigned style) = 0;

    // Set while an engine runs; the window clears it to ask it to stop.
    bool busy = false;
};

// How a run ended, for callers that need more than the messages (the
// command-line tool's exit status).
enum class PatchOutcome {
    Completed,      // patch made, preview done, or patch applied
    Valid,          // verify: every before byte matched
    AlreadyPatched, // every after byte is already in place
    Mismatch,       // verify: differing or out-of-range bytes found
    Declined,       // the user answered No or Cancel to a question
    Cancelled,      // busy flag cleared or quit request while running
    Failed,         // refused input or a file error, reported by message
};

} // namespace kx
