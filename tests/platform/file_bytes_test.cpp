#include "platform/file_bytes.h"

#include "fakes/temp_dir.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>

namespace kx {
namespace {

using test::TempDir;

std::string pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = char('a' + (i * 7 + i / 4096) % 26);
    return s;
}

std::string text(const ByteBlock& b, std::size_t n) { return std::string(reinterpret_cast<const char*>(b.data()), n); }

void shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Whatever writes the file once it is taken, by this program or another,
// the block keeps the bytes as taken and the edits made to them, every page
// can be touched, and the writer's change lands in the file.
TEST(FileBytes, ATakenFileStaysAsTakenWhateverWritesItAfterwards)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> write;
        std::string fileAfter;    // empty: not checked
        std::size_t shrinkTo = 0; // the block is first made this small; 0: not
    } cases[] = {
        {"emptied and rewritten by another program", [](const std::string& p) { shell("printf new >'" + p + "'"); },
         "new"},
        {"emptied by another program after the block shrank", [](const std::string& p) { shell(": >'" + p + "'"); }, "",
         6000},
        {"overwritten in place by another program",
         [](const std::string& p) { shell("printf ZZZZ | dd of='" + p + "' conv=notrunc status=none"); }, ""},
        {"lengthened by another program", [](const std::string& p) { shell("printf tail >>'" + p + "'"); }, ""},
        {"shortened by this program",
         [](const std::string& p) {
             files::UniqueFd fd(::open(p.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
             ASSERT_TRUE(fd);
             ASSERT_EQ(::write(fd.get(), "x", 1), 1);
         },
         "x"},
    };
    const std::size_t size = 3 * 4096 + 100;
    const std::string original = pattern(size);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string p = dir.write("f.bin", original);
        ByteBlock block;
        {
            files::UniqueFd fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_TRUE(fd);
            ASSERT_EQ(files::takeFileBytes(fd.get(), size, block), files::FileBytes::Ok);
        }
        if (!block.mapsFile())
            GTEST_SKIP() << "the file system here gives no read lease; the file was read";
        block.data()[5000] = '!';
        const std::size_t kept = c.shrinkTo ? c.shrinkTo : size;
        ASSERT_TRUE(block.resize(kept));
        c.write(p);
        std::string expected = original.substr(0, kept);
        expected[5000] = '!';
        EXPECT_EQ(text(block, kept), expected);
        if (!c.fileAfter.empty()) {
            EXPECT_EQ(dir.read("f.bin"), c.fileAfter);
        }
        // Growing past the file's pages hands out zeros as ever.
        ASSERT_TRUE(block.resize(kept + 8192));
        EXPECT_EQ(text(block, kept), expected);
        EXPECT_EQ(text(block, kept + 8192).substr(kept), std::string(8192, '\0'));
    }
}

// A file some program already has open for writing can change at any
// moment: no lease is given for it, and it is read.
TEST(FileBytes, AFileOpenForWritingIsReadNotMapped)
{
    TempDir dir;
    const std::string original = pattern(10000);
    const std::string p = dir.write("f.bin", original);
    files::UniqueFd writer(::open(p.c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(writer);
    ByteBlock block;
    files::UniqueFd fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd);
    EXPECT_EQ(files::takeFileBytes(fd.get(), original.size(), block), files::FileBytes::Ok);
    EXPECT_FALSE(block.mapsFile());
    EXPECT_EQ(text(block, original.size()), original);
}

TEST(FileBytes, WithoutMappingTheFileIsReadAndAnEmptyFileGivesAnEmptyBlock)
{
    TempDir dir;
    const std::string original = pattern(10000);
    const std::string p = dir.write("f.bin", original);
    files::setFileMappingForTesting(false);
    ByteBlock block;
    {
        files::UniqueFd fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd);
        EXPECT_EQ(files::takeFileBytes(fd.get(), original.size(), block), files::FileBytes::Ok);
    }
    files::setFileMappingForTesting(true);
    EXPECT_FALSE(block.mapsFile());
    EXPECT_EQ(text(block, original.size()), original);

    const std::string empty = dir.write("empty.bin", "");
    files::UniqueFd fd(::open(empty.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd);
    EXPECT_EQ(files::takeFileBytes(fd.get(), 0, block), files::FileBytes::Ok);
    EXPECT_FALSE(block.mapsFile());
}

} // namespace
} // namespace kx
