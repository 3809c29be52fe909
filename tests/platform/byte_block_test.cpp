#include "platform/byte_block.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kx {
namespace {

bool allAre(const std::uint8_t* p, std::size_t n, std::uint8_t value)
{
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != value)
            return false;
    return true;
}

TEST(ByteBlock, GrowsInPlaceKeepingTheBytesAndHandsOutZeros)
{
    ByteBlock b;
    ASSERT_TRUE(b.resize(4096));
    std::memset(b.data(), 0x5A, 4096);
    const std::uint8_t* before = b.data();
    for (std::size_t size : {std::size_t(8192), std::size_t(1) << 20, std::size_t(64) << 20}) {
        ASSERT_TRUE(b.resize(size));
        EXPECT_EQ(b.data(), before) << size; // growth never moves the bytes
        EXPECT_EQ(b.capacity(), size);
    }
    EXPECT_TRUE(allAre(b.data(), 4096, 0x5A));
    EXPECT_TRUE(allAre(b.data() + 4096, (std::size_t(64) << 20) - 4096, 0));
}

TEST(ByteBlock, ShrinkingThenGrowingReadsZerosWhereBytesWere)
{
    ByteBlock b;
    ASSERT_TRUE(b.resize(3 << 20));
    std::memset(b.data(), 0xFF, 3 << 20);
    ASSERT_TRUE(b.resize(100)); // inside the first page and past it
    ASSERT_TRUE(b.resize(3 << 20));
    EXPECT_TRUE(allAre(b.data(), 100, 0xFF));
    EXPECT_TRUE(allAre(b.data() + 100, (3 << 20) - 100, 0));
}

TEST(ByteBlock, GrowsPastItsReservedRangeKeepingTheBytes)
{
    // Untouched pages cost nothing, so a block larger than the range held
    // for the largest document can be tried.
    ByteBlock b;
    ASSERT_TRUE(b.resize(4096));
    std::memset(b.data(), 0x11, 4096);
    const std::size_t large = (std::size_t(2) << 30) + 4096;
    if (!b.resize(large))
        GTEST_SKIP() << "no address space for " << large << " bytes";
    EXPECT_EQ(b.capacity(), large);
    EXPECT_TRUE(allAre(b.data(), 4096, 0x11));
    EXPECT_EQ(b.data()[large - 1], 0);
    ASSERT_TRUE(b.resize(8192));
    EXPECT_TRUE(allAre(b.data(), 4096, 0x11));
}

// Under a tight address-space limit the range held for growth is refused
// and the block is just what is asked: it must still shrink, grow back a
// little and then grow past its old size.
TEST(ByteBlock, WithoutItsReservedRangeShrinksAndGrowsKeepingTheBytes)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(f);
        }
        const rlim_t room = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
        const struct rlimit limit = {room, room};
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(10);
        ByteBlock b;
        if (!b.resize(1 << 20))
            ::_exit(11);
        std::memset(b.data(), 0x22, 1 << 20);
        if (!b.resize(4096) || !b.resize(512 << 10) || !b.resize(8 << 20))
            ::_exit(12);
        ::_exit(allAre(b.data(), 4096, 0x22) && allAre(b.data() + 4096, (8 << 20) - 4096, 0) ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit, 11: no block, 12: a resize failed, 13: wrong bytes";
}

TEST(ByteBlock, AFailedGrowthLeavesTheBlockAsItWas)
{
    ByteBlock b;
    ASSERT_TRUE(b.resize(4096));
    b.data()[0] = 7;
    ByteBlock::setAllocationLimitForTesting(8192);
    EXPECT_FALSE(b.resize(8193));
    ByteBlock::setAllocationLimitForTesting(0);
    EXPECT_EQ(b.capacity(), 4096u);
    EXPECT_EQ(b.data()[0], 7);
}

} // namespace
} // namespace kx
