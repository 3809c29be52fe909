#include "shell/frame_layout.h"

#include <algorithm>

namespace kx {

std::array<int, 4> statusPartEdges(int clientWidth, bool maximized, const StatusPartWidths& widths)
{
    const int last = clientWidth - (maximized ? 0 : 16);
    const int modeLeft = last - widths.mode;
    const int sizeLeft = modeLeft - widths.size;
    return {sizeLeft - widths.position, sizeLeft, modeLeft, last};
}

int statusPartAt(const std::array<int, 4>& edges, int x)
{
    int left = 0;
    for (int i = 0; i < 4; ++i) {
        if (x >= left && x <= edges[std::size_t(i)])
            return i;
        left = edges[std::size_t(i)];
    }
    return -1;
}

int rightGroupStart(int clientWidth) { return std::max(clientWidth - 106, kSearchButtonRight + 68); }

int searchBoxWidth(int clientWidth) { return rightGroupStart(clientWidth) - kSearchButtonRight - 8; }

ModePartColours modePartColours(std::string_view text)
{
    if (text == "編禁")
        return {true, {255, 255, 255}, {255, 0, 0}};
    return {false, {0, 0, 0}, {192, 192, 192}};
}

} // namespace kx
