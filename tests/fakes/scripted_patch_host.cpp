#include "fakes/scripted_patch_host.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kx::test {

bool ScriptedPatchHost::pumpOneMessage()
{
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
    case MbOkCancel:
        return second ? Answer::Cancel : Answer::Ok;
    case MbYesNo:
    case MbYesNoCancel:
        return second ? Answer::No : Answer::Yes;
    default:
        return Answer::Ok;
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

ScratchFolder::ScratchFolder()
{
    std::string templ = (std::filesystem::temp_directory_path() / "kestrix-patch-XXXXXX").string();
    path_ = ::mkdtemp(templ.data()) ? templ : std::string();
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ec;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ec);
}

std::string ScratchFolder::write(const std::string& name, const std::string& bytes) const
{
    std::string p = file(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return p;
}

std::string ScratchFolder::read(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace kx::test
