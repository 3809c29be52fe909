/*
 * Checks how a size is divided into parts and how the parts are run. Expected counts are capped by
 * the core count of the machine, so the table works them out at run time.
 */
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace kx {
namespace {

TEST(Parallel, PartsForIsOnePerMinimumPartWithinTheCoresAndAFew)
{
    // hardware_concurrency may return 0 when the count is unknown; one core is then assumed.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    struct Case {
        std::size_t size, minPart, expected;
    } cases[] = {
        {0, 100, 1},
        {99, 100, 1},
        {5000, 0, 1},
        {200, 100, std::min<std::size_t>(2, cores)},
        {std::size_t(1) << 40, 1, std::min<std::size_t>(6, cores)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parallel::partsFor(c.size, c.minPart), c.expected) << c.size << " / " << c.minPart;
}

TEST(Parallel, RunPartsRunsEachPartOnceAndTheFirstOnTheCaller)
{
    for (std::size_t parts : {0u, 1u, 2u, 7u}) {
        std::vector<std::atomic<int>> runs(parts);
        std::thread::id firstOn;
        parallel::runParts(parts, [&](std::size_t i) {
            ASSERT_LT(i, parts);
            runs[i].fetch_add(1);
            // Only part 0 writes firstOn, so a plain variable is enough while the counters have to
            // be atomic.
            if (i == 0)
                firstOn = std::this_thread::get_id();
        });
        for (std::size_t i = 0; i < parts; ++i)
            EXPECT_EQ(runs[i].load(), 1) << i << " of " << parts;
        if (parts > 0) {
            EXPECT_EQ(firstOn, std::this_thread::get_id());
        }
    }
}

} // namespace
} // namespace kx
