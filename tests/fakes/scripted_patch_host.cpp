/*
 * The host drives a patch run without a window: pumping counts calls and lets a callback act at a
 * chosen one, and boxes are answered from a queue or by their default button. The callback clears
 * `busy` to cancel, or returns true to ask for a quit.
 */
#include "fakes/scripted_patch_host.h"

namespace kx::test {

bool ScriptedPatchHost::pumpOneMessage()
{
    // Counted before the callback runs, so the first pump is number 1 and cancelAtPump(0) never
    // fires.
    ++pumps;
    return onPump ? onPump(*this, pumps) : false;
}

Answer ScriptedPatchHost::messageBox(const std::string& text, unsigned style)
{
    messages.push_back({text, style});
    if (!answers.empty()) {
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    const unsigned buttons = style & kButtonMask;
    const bool second = (style & kDefaultMask) == MbDefButton2;
    switch (buttons) {
    case MbOkCancel: return second ? Answer::Cancel : Answer::Ok;
    case MbYesNo:
    case MbYesNoCancel: return second ? Answer::No : Answer::Yes;
    default: return Answer::Ok;
    }
}

std::vector<std::string> ScriptedPatchHost::texts() const
{
    std::vector<std::string> out;
    for (const auto& m : messages)
        out.push_back(m.text);
    return out;
}

void ScriptedPatchHost::cancelAtPump(int n)
{
    onPump = [n](ScriptedPatchHost& h, int pump) {
        if (pump == n)
            h.busy = false;
        return false;
    };
}

} // namespace kx::test
