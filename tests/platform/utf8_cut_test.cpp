/*
 * Tries byte limits on a five-byte text: 2 and 3 fall inside the three-byte character and give 1,
 * while 99 gives the length, 5.
 */
#include "platform/utf8_cut.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(Utf8CutPoint, BacksUpToTheStartOfTheCharacterTheLimitFallsIn)
{
    const std::string text = "aアb"; // 61, E3 82 A2, 62
    const struct {
        std::size_t limit, want;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 5}, {99, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(utf8CutPoint(text, c.limit), c.want) << c.limit;
}

} // namespace
} // namespace kx
