/*
 * Pins the two steps that deal with a target name from a patch: targetNameAsPath turns it into a
 * UTF-8 path with slashes, and beneathSubPath reduces that to a clean relative path or refuses it.
 */
#include "patch/target_name.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(TargetName, BackslashesSeparateFoldersAndCp932NamesBecomeUtf8)
{
    EXPECT_EQ(targetNameAsPath("sub\\a.bin"), "sub/a.bin");
    EXPECT_EQ(targetNameAsPath("\xE8\xA1\xA8.bin"), "\xE8\xA1\xA8.bin"); // UTF-8 stays as it is
    // "表" in code page 932 ends in 0x5C, which is no separator there.
    EXPECT_EQ(targetNameAsPath("\x95\x5C\\x.bin"), "\xE8\xA1\xA8/x.bin");
}

TEST(TargetName, InnerEmptyAndDotComponentsAreSkippedAndNothingLeavesTheFolder)
{
    // Only whole components of one or two dots are special, so a..b passes. A .. is refused even
    // where it would stay inside, as in a/../b, and the last component must be a name, which rules
    // out a/ and a/. as well.
    const struct {
        const char* name;
        const char* path; // nullptr: refused
    } cases[] = {
        {"a.bin", "a.bin"},
        {"sub/a.bin", "sub/a.bin"},
        {"a b/ c ", "a b/ c "},
        {"...", "..."},
        {"a..b/.x", "a..b/.x"},
        {"./a.bin", "a.bin"},
        {"././a.bin", "a.bin"},
        {"sub//a.bin", "sub/a.bin"},
        {"sub/./a.bin", "sub/a.bin"},
        {".//sub///.//a.bin", "sub/a.bin"},
        {"", nullptr},
        {"/a", nullptr},
        {"//a", nullptr},
        {"..", nullptr},
        {"../a", nullptr},
        {"a/..", nullptr},
        {"a/../b", nullptr},
        {"./../a", nullptr},
        {"sub//../../a", nullptr},
        {".", nullptr},
        {"./", nullptr},
        {"a/.", nullptr},
        {"a/", nullptr},
        {"sub//", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> got = beneathSubPath(c.name);
        if (c.path)
            EXPECT_EQ(got, std::optional<std::string>(c.path)) << c.name;
        else
            EXPECT_EQ(got, std::nullopt) << c.name;
    }
    // The explicit length keeps the NUL and the b in the view, and such a name is refused.
    EXPECT_EQ(beneathSubPath(std::string_view("a\0b", 3)), std::nullopt);
}

} // namespace
} // namespace kx
