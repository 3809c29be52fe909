#pragma once
// Where the main window's children sit at a client size: the status bar's
// four parts, the toolbar's right-hand group and the search box between the
// groups; and how the status bar's mode part is coloured.

#include "shell/toolbar.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kx {

inline constexpr int kSearchButtonRight = 275; // right edge of toolbar button 7
inline constexpr int kSearchBoxMargin = 4;     // between the box and the buttons beside it
inline constexpr int kSearchBoxLeft = kSearchButtonRight + kSearchBoxMargin; // 279
inline constexpr int kSearchBoxTop = 4;
inline constexpr int kSearchBoxHeight = 21;
// The right-hand group (buttons 8-10) starts this far left of the client's
// right edge, and never nearer button 7 than the least room for the box.
inline constexpr int kRightGroupWidth = 106;
inline constexpr int kLeastSearchBoxRoom = 68;

// Left free at the right in a window that is not maximized (the size grip).
inline constexpr int kStatusGripRoom = 16;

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

// Status part 3 shows how typing changes the document.
enum class InputMode { Overwrite, Insert, EditProhibited };
InputMode inputModeOf(bool editProhibited, bool insertMode);
// "上書", "挿入" or "編禁".
const char* modePartText(InputMode mode);

// The part's text colour (the system's highlight text colour while edits are
// prohibited) and its background.
struct ModePartColours {
    bool highlightText = false; // use the system's highlight text colour
    Rgb text;
    Rgb background;
};
ModePartColours modePartColours(InputMode mode);

} // namespace kx
