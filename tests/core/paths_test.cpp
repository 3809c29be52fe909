#include "core/paths.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace kx {
namespace {

TEST(Paths, FolderOfPathKeepsRootsAndCutsTheLastSeparator)
{
    struct Case { const char* in; const char* out; } cases[] = {
        {"D:\\a.bin", "D:\\"},
        {"D:\\dir\\a.bin", "D:\\dir"},
        {"/home/u/a.bin", "/home/u"},
        {"/a.bin", "/"},
        {"a.bin", ""},
        {"\\a.bin", "/"},
        {"/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folderOfPath(c.in), c.out) << c.in;
}

TEST(Paths, FileNamePartIsTheTextAfterTheLastSeparator)
{
    EXPECT_EQ(fileNamePart("/home/u/a.bin"), "a.bin");
    EXPECT_EQ(fileNamePart("D:\\dir\\b.txt"), "b.txt");
    EXPECT_EQ(fileNamePart("plain"), "");
    EXPECT_EQ(fileNamePart("/dir/"), "");
}

TEST(Paths, PatchFileNamesEndInDotPatInAnyCase)
{
    EXPECT_TRUE(isPatchFileName("x.pat"));
    EXPECT_TRUE(isPatchFileName("/d/x.PaT"));
    EXPECT_FALSE(isPatchFileName(".pat"));
    EXPECT_FALSE(isPatchFileName("x.pa"));
    EXPECT_FALSE(isPatchFileName("x_pat"));
    EXPECT_FALSE(isPatchFileName("x.pat.bak"));
}

TEST(Paths, ExpandLongPathMakesAbsoluteNormalPaths)
{
    EXPECT_EQ(expandLongPath("/a/./b//c/../d"), "/a/b/d");
    EXPECT_EQ(expandLongPath("/../x"), "/x");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(expandLongPath("rel/f.bin"), std::string(cwd) + "/rel/f.bin");
}

} // namespace
} // namespace kx
