/*
 * Checks the capacity a journal stack gets on its first push, and that a push refused memory
 * returns false with the stack unchanged.
 */
#include "core/undo_journal.h"

#include "fakes/allocation_limit.h"

#include <gtest/gtest.h>

#include <vector>

namespace kx {
namespace {

using test::AllocationLimit;
using Bytes = std::vector<std::uint8_t>;

TEST(JournalGrowth, FirstGrowthIsOneStepPastTheNeed)
{
    JournalStack s;
    std::uint8_t head[9] = {1};
    Bytes stored(1020, 0xAB);
    ASSERT_TRUE(pushRecord(s, head, 9, stored.data(), 1020));
    // The record takes 9 + 1020 = 1029 bytes, just over 1024; the 1009 bytes pushed first in the
    // next test get exactly 1024.
    EXPECT_EQ(s.recordsCapacity(), 1029 + 1024);
    EXPECT_EQ(s.indexCapacity(), 1024);
}

TEST(JournalGrowth, AStackThatCannotGrowIsLeftAsItWas)
{
    JournalStack s;
    std::uint8_t head[9] = {1};
    Bytes stored(1000, 1);
    ASSERT_TRUE(pushRecord(s, head, 9, stored.data(), 1000));
    // Set only now so the first push succeeds; a second makes 2018 bytes, past the 1024 held, and
    // must allocate.
    AllocationLimit limit(1500);
    EXPECT_FALSE(pushRecord(s, head, 9, stored.data(), 1000));
    EXPECT_EQ(s.count, 1);
    EXPECT_EQ(s.recordsUsed, 1009);
    EXPECT_EQ(s.recordsCapacity(), 1024);
}

} // namespace
} // namespace kx
