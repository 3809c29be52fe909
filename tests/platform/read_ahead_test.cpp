#include "platform/read_ahead.h"

#include "fakes/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace kx {
namespace {

using test::TempDir;

std::string text(const ReadAhead::Bytes& b)
{
    return std::string(reinterpret_cast<const char*>(b.block.data()), std::size_t(b.length));
}

// Gives the file an mtime of its own, so that a change shows even where two
// writes fall in the same tick of the file system's clock.
void touchOld(const std::string& path)
{
    const struct timespec times[2] = {{0, UTIME_NOW}, {12345, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(ReadAhead, HandsOverTheBytesOfTheUnchangedFileOnce)
{
    TempDir dir;
    const std::string p = dir.write("a.bin", "hello");
    ReadAhead ahead(p);
    auto bytes = ahead.take(p);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(text(*bytes), "hello");
    EXPECT_FALSE(ahead.take(p)); // once only
}

TEST(ReadAhead, HandsOverNothingWhenTheFileChangedAfterTheRead)
{
    TempDir dir;
    const std::string p = dir.write("a.bin", "hello");
    {
        ReadAhead ahead(p);
        ahead.wait();
        dir.write("a.bin", "HELLO"); // same size, in place
        touchOld(p);
        EXPECT_FALSE(ahead.take(p));
    }
    {
        ReadAhead ahead(p);
        ahead.wait();
        const std::string other = dir.write("b.bin", "world");
        ASSERT_EQ(std::rename(other.c_str(), p.c_str()), 0); // another file under the name
        EXPECT_FALSE(ahead.take(p));
    }
}

TEST(ReadAhead, LeavesToTheLoadWhatItCannotHandOver)
{
    TempDir dir;
    const std::string p = dir.write("a.bin", "hello");
    {
        ReadAhead ahead(p);
        EXPECT_FALSE(ahead.take(dir.write("b.bin", "other"))); // another path
    }
    // What cannot be read is the load's to report.
    for (const std::string& path : {dir.file("missing"), dir.path()}) {
        ReadAhead ahead(path);
        EXPECT_FALSE(ahead.take(path)) << path;
    }
}

} // namespace
} // namespace kx
