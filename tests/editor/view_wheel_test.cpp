/*
 * Feeds wheel turns to an accumulator and checks the whole rows and columns it gives out. What is
 * too small for a step waits inside the accumulator, so each case uses a new one and adds up the
 * results of its turns.
 */
#include "editor/view_wheel.h"

#include <gtest/gtest.h>

#include <vector>

namespace kx {
namespace {

TEST(WheelAccumulator, TurnsAddUpToWholeRowsAndColumns)
{
    struct Case {
        const char* what;
        std::vector<WheelTurn> turns;
        WheelSteps total;
    };
    // At 3 lines per notch of 120, a turn of 30 is worth 0.75 rows. In the turn back, the waiting
    // 0.75 is dropped, and two turns of -0.75 give -1; kept, it would leave no whole row.
    const Case cases[] = {
        {"a notch towards the user", {{0, -120}}, {3, 0}},
        {"two notches away", {{0, 120}, {0, 120}}, {-6, 0}},
        {"quarter notches", {{0, -30}, {0, -30}, {0, -30}, {0, -30}}, {3, 0}},
        {"a part too small for a row", {{0, -20}}, {0, 0}},
        {"a turn back drops what waited", {{0, -30}, {0, 30}, {0, 30}}, {-1, 0}},
        {"touchpad pixels by the row height", {{0, -1, 0, -25}, {0, -1, 0, -25}}, {2, 0}},
        {"Shift turns the wheel sideways", {{0, -120, 0, 0, true}}, {0, 3}},
        {"a horizontal wheel", {{120, 0}}, {0, -3}},
        {"both at once", {{-120, -120}}, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WheelAccumulator wheel;
        WheelSteps sum;
        for (const WheelTurn& t : c.turns) {
            const WheelSteps s = wheel.add(t, 3, 20, 10);
            sum.rows += s.rows;
            sum.columns += s.columns;
        }
        EXPECT_EQ(sum.rows, c.total.rows);
        EXPECT_EQ(sum.columns, c.total.columns);
    }
}

TEST(WheelAccumulator, TheSystemsLinesPerNotchSetTheStep)
{
    for (int lines : {1, 3, 7}) {
        WheelAccumulator wheel;
        EXPECT_EQ(wheel.add({0, -120}, lines, 20, 10).rows, lines);
    }
}

} // namespace
} // namespace kx
