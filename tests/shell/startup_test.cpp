/*
 * Feeds parseCommandLine a table of argument lists and compares the action and the optional path
 * it returns. The program name stands first, so the decision rests on args[1].
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(CommandLine, TheFirstArgumentIsThePathWholeAndTheRestIsIgnored)
{
    struct Case {
        std::vector<const char*> args;
        CommandLine::Action action;
        std::optional<std::string> path;
    };
    // An option counts only as args[1]: "--help" after "a.bin" is ignored, and an unknown "-style"
    // is a path. An empty argument means no path, and a quote mark stays in the name.
    const Case cases[] = {
        {{"kestrix"}, CommandLine::Action::Edit, std::nullopt},
        {{"kestrix", "/tmp/My Files/a.bin"}, CommandLine::Action::Edit, "/tmp/My Files/a.bin"},
        {{"kestrix", "a.bin", "b.bin"}, CommandLine::Action::Edit, "a.bin"},
        {{"kestrix", "\"quoted"}, CommandLine::Action::Edit, "\"quoted"},
        {{"kestrix", ""}, CommandLine::Action::Edit, std::nullopt},
        {{"kestrix", "--help"}, CommandLine::Action::Help, std::nullopt},
        {{"kestrix", "--version", "x"}, CommandLine::Action::Version, std::nullopt},
        {{"kestrix", "a.bin", "--help"}, CommandLine::Action::Edit, "a.bin"},
        {{"kestrix", "-style"}, CommandLine::Action::Edit, "-style"},
    };
    for (const Case& c : cases) {
        // The array has no terminating null, so the parser must go by the count.
        const CommandLine line = parseCommandLine(int(c.args.size()), c.args.data());
        EXPECT_EQ(line.action, c.action) << c.args.size();
        EXPECT_EQ(line.path, c.path) << (c.args.size() > 1 ? c.args[1] : "");
    }
}

} // namespace
} // namespace kx
