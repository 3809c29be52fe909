/*
 * Checks that the MemAvailable line is found among others and converted from kB to bytes, and that
 * malformed text gives no value.
 */
#include "platform/memory_info.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(MemAvailable, ReadsTheLineInBytes)
{
    EXPECT_EQ(memAvailableOf("MemTotal:       24000000 kB\nMemFree:  1 kB\nMemAvailable:   21474836 kB\n"),
              std::uint64_t(21474836) * 1024);
    EXPECT_EQ(memAvailableOf("MemAvailable: 7 kB"), 7u * 1024);
    // The last number has twenty digits and exceeds 64 bits, whose limit is about 1.8 * 10^19.
    for (const char* bad : {"", "MemFree: 5 kB\n", "MemAvailable: kB\n", "MemAvailable: 5 MB\n",
                            "MemAvailable: 99999999999999999999 kB\n"})
        EXPECT_FALSE(memAvailableOf(bad)) << bad;
    EXPECT_TRUE(availableMemory());
}

} // namespace
} // namespace kx
