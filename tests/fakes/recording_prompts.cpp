/*
 * Each request is stored before an answer is looked for, so a test can check what was asked even
 * when nothing was scripted. Answers leave their queues from the front, one queue for message
 * boxes and one for file dialogs.
 */
#include "fakes/recording_prompts.h"

namespace kx::test {

Answer RecordingPrompts::messageBox(const std::string& text, unsigned style, Owner owner)
{
    messages.push_back({text, style, owner});
    if (!answers.empty()) {
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // Without a script an OK-only box gives Ok and any other button set gives Cancel, never a
    // consent.
    return (style & kButtonMask) == MbOk ? Answer::Ok : Answer::Cancel;
}

std::optional<std::string> RecordingPrompts::askFile(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    // A scripted dialog keeps offering answers while its check refuses them,
    // as the real save dialog stays open.
    while (!fileAnswers.empty()) {
        auto a = fileAnswers.front();
        fileAnswers.pop_front();
        // A scripted nullopt ends the dialog without running the check; later answers stay queued
        // for the next call.
        if (!a)
            return a;
        if (request.acceptChosen && !request.acceptChosen(*a)) {
            refusedInDialog.push_back(*a);
            continue;
        }
        return a;
    }
    return std::nullopt;
}

std::vector<std::string> RecordingPrompts::texts() const
{
    std::vector<std::string> out;
    for (const auto& m : messages)
        out.push_back(m.text);
    return out;
}

} // namespace kx::test
