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

TEST(TargetName, OnlyPlainRelativePathsAreSafe)
{
    for (const char* ok : {"a.bin", "sub/a.bin", "a b/ c ", "...", "a..b/.x"})
        EXPECT_TRUE(isSafeSubPath(ok)) << ok;
    for (const char* bad : {"", "/a", "..", "../a", "a/..", "a/../b", ".", "./a", "a/.", "a//b", "a/"})
        EXPECT_FALSE(isSafeSubPath(bad)) << bad;
}

} // namespace
} // namespace kx
