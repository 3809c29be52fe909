/*
 * Computes positions leftwards from the client's right edge and maps the edit state to the mode
 * part's text and colours.
 */
#include "shell/frame_layout.h"

#include <algorithm>

namespace kx {

std::array<int, 4> statusPartEdges(int clientWidth, bool maximized, const StatusPartWidths& widths)
{
    // A client 600 wide that is not maximized gives last 584, then 548 and 448, so the default
    // edges are {228, 448, 548, 584}.
    const int last = clientWidth - (maximized ? 0 : kStatusGripRoom);
    const int modeLeft = last - widths.mode;
    const int sizeLeft = modeLeft - widths.size;
    return {sizeLeft - widths.position, sizeLeft, modeLeft, last};
}

int statusPartAt(const std::array<int, 4>& edges, int x)
{
    int left = 0;
    for (int i = 0; i < 4; ++i) {
        // Neighbours share an edge pixel and the left one wins: with a first edge of 228, x 228 is
        // part 0.
        if (x >= left && x <= edges[std::size_t(i)])
            return i;
        left = edges[std::size_t(i)];
    }
    return -1;
}

int rightGroupStart(int clientWidth)
{
    // Below a width of 449 the second term, 343, holds the group still; the box is then 343 - 275
    // - 8 = 60 wide.
    return std::max(clientWidth - kRightGroupWidth, kSearchButtonRight + kLeastSearchBoxRoom);
}

int searchBoxWidth(int clientWidth) { return rightGroupStart(clientWidth) - kSearchButtonRight - 2 * kSearchBoxMargin; }

InputMode inputModeOf(bool editProhibited, bool insertMode)
{
    if (editProhibited)
        return InputMode::EditProhibited;
    return insertMode ? InputMode::Insert : InputMode::Overwrite;
}

const char* modePartText(InputMode mode)
{
    switch (mode) {
    case InputMode::Overwrite: return "上書";
    case InputMode::Insert: return "挿入";
    case InputMode::EditProhibited: return "編禁";
    }
    return "";
}

ModePartColours modePartColours(InputMode mode)
{
    if (mode == InputMode::EditProhibited)
        return {true, {255, 255, 255}, {255, 0, 0}};
    return {false, {0, 0, 0}, {192, 192, 192}};
}

} // namespace kx
