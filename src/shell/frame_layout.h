#pragma once
// Where the main window's children sit at a client size: the status bar's
// four parts, the toolbar's right-hand group and the search box between the
// groups; and how the status bar's mode part is coloured.

#include <array>
#include <cstdint>
#include <string_view>

namespace kx {

inline constexpr int kToolbarStripHeight = 27;
inline constexpr int kSearchBoxLeft = 279; // right edge of button 7, plus 4
inline constexpr int kSearchBoxTop = 4;
inline constexpr int kSearchBoxHeight = 21;
inline constexpr int kSearchButtonRight = 275; // right edge of toolbar button 7

// The widths of status parts 1-3 (part 0 takes the rest). The defaults are
// the least; the status bar widens a part where its font needs more room for
// the longest text the part shows.
struct StatusPartWidths {
    int position = 220;
    int size = 100;
    int mode = 36;
    bool operator==(const StatusPartWidths&) const = default;
};
inline constexpr std::string_view kLongestPositionText = "00000000-7FFFFFFE 7FFFFFFF(2147483647)bytes";
inline constexpr std::string_view kLongestSizeText = "2147483647 bytes";

// Right edges of the status parts 0-3; in a window that is not maximized the
// last 16 pixels stay free. Edges may be negative in a very narrow window.
std::array<int, 4> statusPartEdges(int clientWidth, bool maximized, const StatusPartWidths& widths = {});

// The status part holding x (edges included on both sides of a part), or -1.
int statusPartAt(const std::array<int, 4>& edges, int x);

// Left edge of toolbar button 8, where the right-hand group starts; it stops
// at its minimum place in a narrow window.
int rightGroupStart(int clientWidth);
// The search box's width: from 4 pixels after button 7 to 4 pixels before
// button 8 (never below 60).
int searchBoxWidth(int clientWidth);

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Status part 3: the text colour (the highlight text colour stands for
// "編禁") and the background.
struct ModePartColours {
    bool highlightText = false; // use the system's highlight text colour
    Rgb text;
    Rgb background;
};
ModePartColours modePartColours(std::string_view text);

} // namespace kx
