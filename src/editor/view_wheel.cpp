#include "editor/view_wheel.h"

#include "editor/editor.h"
#include "editor/view_input.h"

namespace kx {
namespace {

constexpr int kNotch = 120;

// Whole steps in `rest` (kept with its sign), leaving the remainder there; a
// turn the other way first drops what waited.
int takeSteps(int& rest, int add, int unit)
{
    if ((rest > 0 && add < 0) || (rest < 0 && add > 0))
        rest = 0;
    rest += add;
    const int steps = rest / unit;
    rest -= steps * unit;
    return steps;
}

} // namespace

WheelSteps WheelAccumulator::add(const WheelTurn& t, int linesPerNotch, int rowHeight, int columnWidth)
{
    WheelTurn turn = t;
    if (turn.shift && turn.angleX == 0 && turn.pixelX == 0) {
        turn.angleX = turn.angleY;
        turn.pixelX = turn.pixelY;
        turn.angleY = turn.pixelY = 0;
    }
    const int lines = linesPerNotch > 0 ? linesPerNotch : 3;
    WheelSteps s;
    // A touchpad's pixels where it gives them; a wheel's angle otherwise.
    if (turn.pixelY != 0 || turn.pixelX != 0) {
        s.rows = -takeSteps(pixelRestY_, turn.pixelY, rowHeight > 0 ? rowHeight : 1);
        s.columns = -takeSteps(pixelRestX_, turn.pixelX, columnWidth > 0 ? columnWidth : 1);
    } else {
        s.rows = -takeSteps(angleRestY_, turn.angleY * lines, kNotch);
        s.columns = -takeSteps(angleRestX_, turn.angleX * lines, kNotch);
    }
    return s;
}

void viewWheelScroll(Editor& ed, const WheelSteps& steps)
{
    if (steps.rows != 0)
        viewVerticalScroll(ed, ScrollAction::Track, ed.view.topRow + steps.rows);
    if (steps.columns != 0)
        viewHorizontalScroll(ed, ScrollAction::Track, ed.view.firstColumn + steps.columns);
}

} // namespace kx
