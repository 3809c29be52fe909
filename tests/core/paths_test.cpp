#include "core/paths.h"
#include "fakes/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {
namespace {

TEST(Paths, FolderOfPathKeepsRootsAndCutsTheLastSeparator)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"/home/u/a.bin", "/home/u"},
        {"/a.bin", "/"},
        {"a.bin", ""},
        {"/", ""},
        // A backslash is part of a Linux name, never a separator.
        {"/tmp/a\\b.bin", "/tmp"},
        {"/tmp/a\\", "/tmp"},
        {"\\a.bin", ""},
        {"/mnt/c:/a.bin", "/mnt/c:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folderOfPath(c.in), c.out) << c.in;
}

TEST(Paths, FileNamePartIsTheTextAfterTheLastSeparator)
{
    EXPECT_EQ(fileNamePart("/home/u/a.bin"), "a.bin");
    EXPECT_EQ(fileNamePart("/tmp/a\\b.bin"), "a\\b.bin");
    EXPECT_EQ(fileNamePart("dir\\b.txt"), "");
    EXPECT_EQ(fileNamePart("plain"), "");
    EXPECT_EQ(fileNamePart("/dir/"), "");
}

TEST(Paths, LastNameIsTheWholePathWithoutASeparatorAndReadsTheSeparatorsGiven)
{
    struct Case {
        const char* in;
        const char* separators;
        const char* out;
    } cases[] = {
        {"/home/u/a.bin", "/", "a.bin"},   {"plain", "/", "plain"},        {"/dir/", "/", ""},
        {"dir\\b.txt", "/", "dir\\b.txt"}, {"dir\\b.txt", "/\\", "b.txt"}, {"a/b\\c/d", "/\\", "d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lastName(c.in, c.separators), c.out) << c.in;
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

std::string realPathOf(const std::string& p)
{
    char* r = ::realpath(p.c_str(), nullptr);
    std::string out = r ? r : "";
    std::free(r);
    return out;
}

TEST(Paths, ExpandLongPathResolvesTheFolderAsTheSystemDoes)
{
    test::TempDir dir;
    const std::string d = realPathOf(dir.path());
    ASSERT_FALSE(d.empty());
    dir.write("real/sub/.keep", "");
    dir.write("real/f.bin", "meant");
    dir.write("f.bin", "lexical");
    ASSERT_EQ(::symlink((d + "/real/sub").c_str(), (d + "/link").c_str()), 0);
    ASSERT_EQ(::symlink((d + "/real/f.bin").c_str(), (d + "/filelink").c_str()), 0);
    ASSERT_EQ(::symlink((d + "/real").c_str(), (d + "/dirlink").c_str()), 0);
    struct Case {
        std::string in, out;
    } cases[] = {
        // ".." after a link leads where the system takes it: real/, not d/.
        {d + "/link/../f.bin", d + "/real/f.bin"},
        {d + "/link/./../../f.bin", d + "/f.bin"},
        // A link to a file keeps its own name; only its folder is resolved.
        {d + "/dirlink/../filelink", d + "/filelink"},
        {d + "//real/./f.bin", d + "/real/f.bin"},
        // A folder named whole is resolved whole.
        {d + "/link/..", d + "/real"},
        {d + "/link/", d + "/real/sub"},
        // A folder that does not exist: ".." stays, as it may not lead where the text says.
        {d + "/missing/../x.bin", d + "/missing/../x.bin"},
        {d + "/missing/./y//x.bin", d + "/missing/y/x.bin"},
        {"/", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandLongPath(c.in), c.out) << c.in;
    // The result names the file the system opens for the path given.
    EXPECT_EQ(test::readFile(expandLongPath(d + "/link/../f.bin")), "meant");
}

TEST(Paths, ExpandLongPathMakesRelativePathsAbsolute)
{
    test::TempDir dir;
    const std::string d = realPathOf(dir.path());
    dir.write("in/f.bin", "x");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir((d + "/in").c_str()), 0);
    const std::string here = expandLongPath("f.bin");
    const std::string up = expandLongPath("../in/./f.bin");
    ASSERT_EQ(::chdir(cwd), 0);
    EXPECT_EQ(here, d + "/in/f.bin");
    EXPECT_EQ(up, d + "/in/f.bin");
}

} // namespace
} // namespace kx
