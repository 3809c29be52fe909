#pragma once
// Drawing the hex view through a canvas: the whole view, the partial
// repaints that the repaint kinds order, and the caret's place and shape.

#include "core/row_layout.h"
#include "platform/canvas.h"
#include "view/repaint_kind.h"

#include <cstdint>

namespace kx {

struct ViewContext;

namespace colour {
inline constexpr Colour White{255, 255, 255};
inline constexpr Colour Grey{128, 128, 128};
inline constexpr Colour Maroon{128, 0, 0};
inline constexpr Colour Navy{0, 0, 128};
inline constexpr Colour Black{0, 0, 0};
} // namespace colour

enum class RangeMode { RowsFrom, HeaderOnly, RowsBetween };

// Screen rows drawn, the header line and a partly visible bottom row included.
std::int32_t screenRows(const ViewContext& ed);

void paintView(const ViewContext& ed, Canvas& canvas);
void paintRange(const ViewContext& ed, Canvas& canvas, RangeMode mode, std::int32_t from, std::int32_t to);
void paintCaretAddress(const ViewContext& ed, Canvas& canvas);

// What a repaint kind draws. Answers true when it asks for the whole view,
// which the window draws with paintView after hiding its caret.
struct KindPaint {
    enum { None, Whole, Range } what = None;
    RangeMode mode = RangeMode::RowsFrom;
    std::int32_t from = 0, to = 0;
};
KindPaint paintForKind(const ViewContext& ed, repaint::Kind kind);
// Draws what the kind names; answers whether anything was drawn.
bool paintKind(const ViewContext& ed, Canvas& canvas, repaint::Kind kind);

struct CaretShape {
    std::int32_t width = 0, height = 0;
};
// A block one digit wide in overwrite mode, a 2-pixel bar in insert mode.
CaretShape caretShape(const ViewContext& ed);
struct PixelPoint {
    std::int32_t x = 0, y = 0;
};
PixelPoint caretPosition(const ViewContext& ed);

// The caret's address as the header shows it: a file offset, or a memory
// address where that is switched on and the section map has one.
CaretAddress caretAddressText(const ViewContext& ed);

} // namespace kx
