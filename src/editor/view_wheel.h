#pragma once
// The mouse wheel over the view: turns summed into whole rows (or columns)
// and scrolled as a move of the scroll bar, which keeps the caret as such a
// move keeps it.

#include <cstdint>

namespace kx {

struct Editor;

// One turn as the system reports it: the angle in eighths of a degree (120 a
// notch of a common wheel; high-resolution wheels send parts of it), or the
// pixels of a touchpad. Positive turns away from the user, or to the left.
struct WheelTurn {
    int angleX = 0, angleY = 0;
    int pixelX = 0, pixelY = 0;
    bool shift = false; // Shift turns the vertical wheel into the horizontal
};

struct WheelSteps {
    std::int32_t rows = 0;    // positive: down the document
    std::int32_t columns = 0; // positive: to the right
};

// Sums turns into steps; what falls short of a step waits for the next turn
// in the same direction.
class WheelAccumulator {
public:
    // linesPerNotch: the system's setting; rowHeight and columnWidth in
    // pixels, for pixel turns.
    WheelSteps add(const WheelTurn& turn, int linesPerNotch, int rowHeight, int columnWidth);

private:
    int angleRestX_ = 0, angleRestY_ = 0;
    int pixelRestX_ = 0, pixelRestY_ = 0;
};

// Scrolls the view by the steps as the scroll bars' tracking does; columns
// move only while the view is narrower than a row.
void viewWheelScroll(Editor& ed, const WheelSteps& steps);

} // namespace kx
