/*
 * Lookups relative to an open folder run against a real tree with links, a FIFO and a neighbouring
 * folder. Plain names must open, while a link at any level must be refused with nothing made or
 * changed on its far side. The parameterised tests put the same expectations to both resolvers, so
 * the two must agree even on errno. The plain tests cover looking without opening, making folders,
 * and judging mode bits.
 */
#include "fakes/temp_dir.h"
#include "patch/beneath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {
namespace {

using test::TempDir;

// A folder "in" with a file, a sub-folder, and links of every kind pointing
// inside and out; "out" beside it holds what a link must never reach.
class Beneath : public ::testing::TestWithParam<BeneathResolver> {
protected:
    TempDir dir;
    UniqueFd in;

    void SetUp() override
    {
        dir.write("in/a.bin", "a");
        dir.write("in/sub/b.bin", "b");
        dir.write("out/victim", "victim");
        link("a.bin", "in/to-a");              // a link to a file inside
        link("../out/victim", "in/to-victim"); // a link to a file outside
        link("../out", "in/out");              // a linked folder
        link("sub", "in/sub-link");            // a linked folder inside
        link("../out/new", "in/dangling");     // a link to nothing yet
        ASSERT_EQ(::mkfifo(dir.file("in/fifo").c_str(), 0600), 0);
        in = openFolder(dir.file("in"));
        ASSERT_TRUE(in.valid());
    }
    // The link text is stored as given and resolves from the link's own folder, so "../out" placed
    // in "in" leads to the neighbour of "in".
    void link(const char* to, const std::string& at) { ASSERT_EQ(::symlink(to, dir.file(at).c_str()), 0); }
    // Passes the test's parameter on, so each test body runs unchanged for either resolver.
    UniqueFd open(const char* sub, int flags, mode_t mode = 0)
    {
        return openBeneath(in.get(), sub, flags, mode, GetParam());
    }
};

TEST_P(Beneath, OpensPlainNamesAndRefusesEveryLinkOnTheWay)
{
    for (const char* sub : {"a.bin", "sub/b.bin"}) {
        UniqueFd fd = open(sub, O_RDONLY);
        EXPECT_TRUE(fd.valid()) << sub;
    }
    // Links that stay inside, such as "to-a" and "sub-link", are refused like those that leave.
    // "dangling" must give ELOOP, not ENOENT: the link itself is the reason, whether or not its
    // target exists.
    for (const char* sub : {"to-a", "to-victim", "out/victim", "sub-link/b.bin", "dangling"}) {
        // Cleared so that a value left by an earlier call cannot satisfy the check below.
        errno = 0;
        UniqueFd fd = open(sub, O_RDONLY);
        EXPECT_FALSE(fd.valid()) << sub;
        EXPECT_EQ(errno, ELOOP) << sub;
    }
    // An absent name keeps its own error, so callers can tell it from a refused link.
    errno = 0;
    EXPECT_FALSE(open("missing", O_RDONLY).valid());
    EXPECT_EQ(errno, ENOENT);
}

TEST_P(Beneath, CreatingThroughALinkCreatesNothing)
{
    // Three ways to write outside: a last component linking to a name not there yet, a linked
    // folder on the way, and a link to an existing file that O_TRUNC would empty.
    for (const char* sub : {"dangling", "out/new", "to-victim"}) {
        UniqueFd fd = open(sub, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_FALSE(fd.valid()) << sub;
    }
    EXPECT_FALSE(::access(dir.file("out/new").c_str(), F_OK) == 0);
    EXPECT_EQ(dir.read("out/victim"), "victim");
    // The same flags for creating must still work on a plain path; otherwise refusing everything
    // would pass this test.
    UniqueFd made = open("sub/c.bin", O_WRONLY | O_CREAT, 0600);
    EXPECT_TRUE(made.valid());
    EXPECT_EQ(::access(dir.file("in/sub/c.bin").c_str(), F_OK), 0);
}

TEST_P(Beneath, OnlyRegularFilesOpenAndAFifoDoesNotBlock)
{
    EXPECT_TRUE(openRegularBeneath(in.get(), "a.bin", O_RDWR, 0, GetParam()).valid());
    // A plain read-only open of a FIFO waits for a writer, and none ever comes here, so a blocking
    // open would hang the test. A folder can be opened read-only, so its refusal has to come from
    // a check of the file type.
    for (const char* sub : {"fifo", "sub"}) {
        errno = 0;
        EXPECT_FALSE(openRegularBeneath(in.get(), sub, O_RDONLY, 0, GetParam()).valid()) << sub;
        EXPECT_EQ(errno, ENXIO) << sub;
    }
    UniqueFd fd = openRegularBeneath(in.get(), "a.bin", O_RDONLY, 0, GetParam());
    ASSERT_TRUE(fd.valid());
    // The descriptor handed back must not carry O_NONBLOCK, even if the open needed it to get past
    // a FIFO.
    EXPECT_EQ(::fcntl(fd.get(), F_GETFL) & O_NONBLOCK, 0); // a regular file reads as usual
}

INSTANTIATE_TEST_SUITE_P(Resolvers, Beneath, ::testing::Values(BeneathResolver::Best, BeneathResolver::ComponentWalk),
                         [](const auto& instance) {
                             // Names the two instances in the test output instead of numbering
                             // them; GoogleTest accepts only letters, digits and underscores
                             // there.
                             return instance.param == BeneathResolver::Best ? std::string("Best")
                                                                            : std::string("ComponentWalk");
                         });

TEST(BeneathLook, TellsWhatLiesAtANameWithoutFollowingLinks)
{
    TempDir dir;
    dir.write("in/a.bin", "a");
    dir.write("in/sub/b.bin", "b");
    dir.write("out/x", "x");
    ASSERT_EQ(::symlink("../out", dir.file("in/out").c_str()), 0);
    ASSERT_EQ(::symlink("../out/none", dir.file("in/dangling").c_str()), 0);
    UniqueFd in = openFolder(dir.file("in"));
    ASSERT_TRUE(in.valid());
    // The first thing that stops the walk decides the kind: "out/x" is a Link although x exists
    // behind it, "none/b.bin" is Missing at its first level, and "a.bin/x" is Other because a file
    // stands where a folder is needed. The empty name means the folder itself.
    const struct {
        const char* sub;
        BeneathLook::Kind kind;
    } cases[] = {
        {"a.bin", BeneathLook::File},    {"sub", BeneathLook::Folder},      {"sub/b.bin", BeneathLook::File},
        {"", BeneathLook::Folder},       {"missing", BeneathLook::Missing}, {"none/b.bin", BeneathLook::Missing},
        {"out", BeneathLook::Link},      {"out/x", BeneathLook::Link},      {"dangling", BeneathLook::Link},
        {"a.bin/x", BeneathLook::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookBeneath(in.get(), c.sub).kind, c.kind) << c.sub;
    // The status belongs to the file found: "a" is one byte long.
    EXPECT_EQ(lookBeneath(in.get(), "a.bin").status.st_size, 1);
}

TEST(MakeFoldersBeneath, MakesMissingLevelsButNeverThroughALink)
{
    TempDir dir;
    dir.write("in/file", "f");
    dir.write("out/keep", "k");
    ASSERT_EQ(::symlink("../out", dir.file("in/out").c_str()), 0);
    UniqueFd in = openFolder(dir.file("in"));
    ASSERT_TRUE(in.valid());
    UniqueFd made = makeFoldersBeneath(in.get(), "a/b/c");
    ASSERT_TRUE(made.valid());
    struct stat st {};
    EXPECT_EQ(::stat(dir.file("in/a/b/c").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(makeFoldersBeneath(in.get(), "a/b").valid()); // existing levels are fine
    EXPECT_TRUE(makeFoldersBeneath(in.get(), "").valid());
    // The link leads to an existing folder, yet it does not count as an existing level.
    EXPECT_FALSE(makeFoldersBeneath(in.get(), "out").valid());
    EXPECT_FALSE(makeFoldersBeneath(in.get(), "out/new").valid());
    EXPECT_NE(::access(dir.file("out/new").c_str(), F_OK), 0);
    // A file in the place of a level fails as well.
    EXPECT_FALSE(makeFoldersBeneath(in.get(), "file/x").valid());
}

// One write bit for any class is enough to make a mode writable: 0420 has it for the group alone,
// and S_IWOTH adds it for others. Execute bits play no part, as 0555 shows.
TEST(ReadOnlyMode, NoWriteBitForAnyoneIsReadOnly)
{
    EXPECT_TRUE(isReadOnlyMode(S_IFREG | 0444));
    EXPECT_TRUE(isReadOnlyMode(S_IFREG | 0555));
    EXPECT_FALSE(isReadOnlyMode(S_IFREG | 0644));
    EXPECT_FALSE(isReadOnlyMode(S_IFREG | 0440 | S_IWOTH));
    EXPECT_FALSE(isReadOnlyMode(S_IFREG | 0420));
}

} // namespace
} // namespace kx
