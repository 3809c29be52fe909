#include "patch/entry_order.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(EntriesByAddress, SortsByAddressAndKeepsPatchOrderForOneAddress)
{
    struct Case {
        std::vector<std::uint32_t> addresses; // of the target's entries, in patch order
        std::vector<std::uint32_t> order;     // expected, as places in the target
    };
    const Case cases[] = {
        {{}, {}},
        {{1, 2, 2, 9}, {0, 1, 2, 3}},
        {{9, 2, 1}, {2, 1, 0}},
        {{5, 3, 5, 3, 0xFFFFFFFF, 0}, {5, 1, 3, 0, 2, 4}},
    };
    for (const Case& c : cases) {
        // The target's entries sit behind two of another target.
        std::vector<PatchEntry> entries = {{7, 0, 0}, {0, 0, 0}};
        for (std::uint32_t a : c.addresses)
            entries.push_back({a, std::uint8_t(entries.size()), 0});
        const PatchTarget target{2, std::uint32_t(c.addresses.size()), "a"};
        const auto order = entriesByAddress(entries, target);
        ASSERT_TRUE(order);
        std::vector<std::uint32_t> places;
        for (std::uint32_t i : *order)
            places.push_back(i - 2);
        EXPECT_EQ(places, c.order);
    }
}

} // namespace
} // namespace kx
