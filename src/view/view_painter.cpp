/*
 * Draws the hex view from the view state and the measured column positions, either whole or only
 * where a repaint kind says something changed. paintKind asks paintForKind for the extent, then
 * calls paintView or paintRange; both build rows top down and hand them to a Painter, which splits
 * lines into clipped runs of one colour pair. Partial repaints compare the caret with the previous
 * caret fields, so those must still hold the old position when paintRange runs. Until the font
 * metrics are ready, the paint functions draw nothing.
 */
#include "view/view_painter.h"

#include "core/hex_text.h"
#include "core/row_layout.h"
#include "view/caret_selection.h"
#include "view/view_context.h"

#include <algorithm>
#include <array>

namespace kx {
namespace {

// Everything one paint needs, computed once per call on the stack: painting
// never allocates and never measures text.
class Painter {
public:
    Painter(const ViewContext& ed, Canvas& canvas) : ed_(ed), canvas_(canvas), x_(ed.metrics.columnX)
    {
        x0_ = x_[std::size_t(std::clamp(ed.view.firstColumn, 0, kLineCells))];
        for (int j = 0; j < kLineCells; ++j)
            advances_[std::size_t(j)] = x_[std::size_t(j + 1)] - x_[std::size_t(j)];
    }

    // Clip columns [a, b), text columns [s, e].
    void run(const RowText& line, int screenRow, int a, int b, int s, int e, Colour fg, Colour bg)
    {
        if (b <= a)
            return;
        const std::int32_t top = screenRow * ed_.metrics.lineHeight;
        // The text range may be wider than the clip: the text starts at column s, while the clip
        // limits what shows to columns a up to b. That lets callers draw a wide character from its
        // first cell and show just part of it.
        CellRun r;
        r.x = x_[std::size_t(s)] - x0_;
        r.clip = {x_[std::size_t(a)] - x0_, top, x_[std::size_t(b)] - x0_, top + ed_.metrics.lineHeight};
        r.text = line.cells.data() + s;
        r.count = e - s + 1;
        r.advances = advances_.data() + s;
        r.glyphs = line.hasGlyphs ? line.glyphs.data() + s : nullptr;
        r.foreground = fg;
        r.background = bg;
        canvas_.drawRun(r);
    }
    void run(const RowText& line, int screenRow, int a, int b, Colour fg, Colour bg)
    {
        run(line, screenRow, a, b, a, b - 1, fg, bg);
    }

    // The grey runs leave out the three label cells of the caret column, which caretLabels then
    // fills in maroon.
    void header(const RowText& h)
    {
        const int e = ed_.view.caretColumn;
        run(h, 0, kOffsetCells, hexCellColumn(e), colour::White, colour::Grey);
        run(h, 0, hexCellColumn(e) + 2, charCellColumn(e), hexCellColumn(e) + 1, charCellColumn(e) - 1, colour::White,
            colour::Grey);
        run(h, 0, charCellColumn(e) + 1, kLastCell, charCellColumn(e), kOverflowCell, colour::White, colour::Grey);
        caretLabels(h, e, colour::Maroon);
    }

    // The three label cells of column e: two above the hexadecimal cells, one above the characters.
    void caretLabels(const RowText& h, int e, Colour bg)
    {
        run(h, 0, hexCellColumn(e), hexCellColumn(e) + 2, colour::White, bg);
        run(h, 0, charCellColumn(e), charCellColumn(e) + 1, charCellColumn(e) - 1, charCellColumn(e), colour::White,
            bg);
    }

    void offsetField(std::int32_t fileRow, int screenRow, Colour bg)
    {
        writeOffset(field_, fileRow * kBytesPerRow);
        run(field_, screenRow, 0, kOffsetCells, colour::White, bg);
    }

    void rowBody(const RowText& row, const TrailMap& trail, bool continued, std::int32_t a, int k)
    {
        const ViewState& v = ed_.view;
        // A blank row starts at cell 0 and so also wipes the offset field; the other rows leave
        // those cells to offsetField.
        if (a > ed_.doc.length) {
            run(row, k, 0, kLineCells, colour::Black, colour::White);
            return;
        }
        if (!v.hasSelection() || v.selectionEnd <= a || v.selectionStart > a + kBytesPerRow - 1) {
            run(row, k, kOffsetCells, kLineCells, colour::Black, colour::White);
            return;
        }
        // f and g bound the selected part of the row as columns, half-open. A selection from 20 to
        // 40 gives f = 4, g = 16 in the row at 16, and f = 0, g = 8 in the row at 32.
        const int f = std::max(v.selectionStart - a, 0);
        const int g = std::min(v.selectionEnd - a, kBytesPerRow);
        auto t = [&](int i) { return int(trail[std::size_t(i)]); };
        if (f > 0)
            run(row, k, kHexCell0, hexCellColumn(f), colour::Black, colour::White);
        run(row, k, hexCellColumn(f), hexCellColumn(g) - 1, colour::White, colour::Navy);
        run(row, k, hexCellColumn(g) - 1, charCellColumn(f), hexCellColumn(g) - 2, charCellColumn(f), colour::Black,
            colour::White);
        // A character cut by a selection edge is drawn whole from its first
        // cell and clipped.
        run(row, k, charCellColumn(f), charCellColumn(g), f == 0 ? kCharCell0 : charCellColumn(f) - 1 - t(f - 1),
            charCellColumn(g), colour::White, colour::Navy);
        // The trail tells how many cells back a byte's character begins. With g = 6 and a trail of
        // 1 for byte 5, the text starts at charCellColumn(6) - 2, the cell of byte 4, and the clip
        // hides what lies left of byte 6. In a row selected to its end, the carry sets where the
        // remaining text starts: one cell before the overflow cell when set, two when not.
        if (g < kBytesPerRow)
            run(row, k, charCellColumn(g), kLastCell, charCellColumn(g) - 1 - t(g - 1), kOverflowCell, colour::Black,
                colour::White);
        else
            run(row, k, kOverflowCell, kLineCells, kOverflowCell - 2 + int(continued), kLastCell, colour::Black,
                colour::White);
    }

    void caretAddress()
    {
        const CaretAddress address = caretAddressText(ed_);
        std::array<char, kOffsetCells> text;
        text[0] = ' ';
        std::copy(address.text.begin(), address.text.end(), text.begin() + 1);
        text[kOffsetCells - 1] = ' ';
        canvas_.drawText(-x0_, 0, text.data(), kOffsetCells,
                         address.kind == AddressKind::FileOffset ? colour::Maroon : colour::Navy, colour::White);
    }

    static void writeOffset(RowText& field, std::int32_t a)
    {
        field.cells[0] = ' ';
        writeHex8(field.cells.data() + 1, std::uint32_t(a));
        field.cells[kOffsetCells - 1] = ' ';
    }

private:
    const ViewContext& ed_;
    Canvas& canvas_;
    const std::array<std::int32_t, kLineCells + 1>& x_;
    std::int32_t x0_ = 0;
    std::array<std::int32_t, kLineCells> advances_{};
    RowText field_; // one for every offset field of a paint
};

// In Unicode mode each odd byte is the second half of a two-byte unit that began one cell earlier;
// the other modes start from zeros.
TrailMap presetTrail(std::int32_t mode)
{
    TrailMap trail{};
    if (mode == CharCodeUnicode)
        for (int i = 1; i < kBytesPerRow; i += 2)
            trail[std::size_t(i)] = 1;
    return trail;
}

std::int32_t rowStart(std::int32_t fileRow) { return std::int32_t(std::int64_t(fileRow) * kBytesPerRow); }

// A row below the end: spaces, and none of the characters of a row built before.
void clearRow(RowText& row)
{
    row.cells.fill(' ');
    row.hasGlyphs = false;
}

} // namespace

// Rounds up: 100 pixels at a line height of 16 give (100 + 15) / 16 = 7. A negative height counts
// as 0.
std::int32_t screenRows(const ViewContext& ed)
{
    const std::int32_t h = ed.metrics.lineHeight;
    return h > 0 ? (std::max(ed.view.clientHeight, 0) + h - 1) / h : 0;
}

void paintCaretAddress(const ViewContext& ed, Canvas& canvas)
{
    if (!ed.metrics.fontReady)
        return;
    Painter(ed, canvas).caretAddress();
}

void paintView(const ViewContext& ed, Canvas& canvas)
{
    if (!ed.metrics.fontReady)
        return;
    const ViewState& v = ed.view;
    Painter painter(ed, canvas);
    painter.header(headerText(caretAddressText(ed)));
    painter.caretAddress();

    // startCarry gives the state for the top row only; each later row needs the carry left by the
    // buildRow call before it.
    bool continued = startCarry(ed.doc, rowStart(v.topRow), v.charCodeMode);
    TrailMap trail = presetTrail(v.charCodeMode);
    RowText row;
    const std::int32_t n = screenRows(ed);
    for (std::int32_t k = 1; k < n; ++k) {
        const std::int32_t fileRow = v.topRow + k - 1;
        const std::int64_t a = std::int64_t(fileRow) * kBytesPerRow;
        // The row that starts exactly at the length is still drawn with its offset, because the
        // caret can stand at the end: a 32-byte document shows rows at 0, 16 and 32.
        if (a > ed.doc.length) {
            // Every row below is blank too; its text needs no building.
            clearRow(row);
            // Passing length + 1 takes rowBody down its blank-row branch without narrowing the
            // 64-bit a.
            painter.rowBody(row, trail, continued, ed.doc.length + 1, int(k));
            continue;
        }
        painter.offsetField(fileRow, int(k), fileRow == v.caretRow ? colour::Maroon : colour::Grey);
        buildRow(ed.doc, std::int32_t(a), continued, v.charCodeMode, row, trail);
        painter.rowBody(row, trail, continued, std::int32_t(a), int(k));
    }
}

void paintRange(const ViewContext& ed, Canvas& canvas, RangeMode mode, std::int32_t from, std::int32_t to)
{
    if (!ed.metrics.fontReady)
        return;
    const ViewState& v = ed.view;
    Painter painter(ed, canvas);
    const RowText header = headerText(caretAddressText(ed));
    if (v.caretColumn != v.previousCaretColumn) {
        painter.caretLabels(header, std::clamp(v.previousCaretColumn, 0, kBytesPerRow - 1), colour::Grey);
        painter.caretLabels(header, v.caretColumn, colour::Maroon);
    }
    const std::int32_t n = screenRows(ed);
    auto onScreen = [&](std::int32_t r) { return v.topRow <= r && r < v.topRow + n - 1; };
    // These fields go before the rows because a blank row painted later covers cell 0 onwards, and
    // so erases the offset of a row that the change removed.
    if (v.caretRow != v.previousCaretRow) {
        if (onScreen(v.previousCaretRow))
            painter.offsetField(v.previousCaretRow, int(v.previousCaretRow - v.topRow + 1), colour::Grey);
        if (onScreen(v.caretRow))
            painter.offsetField(v.caretRow, int(v.caretRow - v.topRow + 1), colour::Maroon);
    }
    painter.caretAddress();
    if (mode == RangeMode::HeaderOnly)
        return;

    bool continued = startCarry(ed.doc, rowStart(v.topRow), v.charCodeMode);
    TrailMap trail = presetTrail(v.charCodeMode);
    RowText row;
    const std::int32_t firstRow = rowOf(from), lastRow = rowOf(to);
    // Rows above firstRow are built but not drawn, since the carry has to reach firstRow through
    // them. RowsFrom runs on to the bottom of the screen and ignores the end of the range.
    for (std::int32_t k = 1; k < n; ++k) {
        const std::int32_t fileRow = v.topRow + k - 1;
        if (mode == RangeMode::RowsBetween && fileRow > lastRow)
            break;
        const std::int64_t a = std::int64_t(fileRow) * kBytesPerRow;
        const bool blank = a > ed.doc.length;
        if (blank)
            clearRow(row);
        else
            buildRow(ed.doc, std::int32_t(a), continued, v.charCodeMode, row, trail);
        if (fileRow >= firstRow)
            painter.rowBody(row, trail, continued, blank ? ed.doc.length + 1 : std::int32_t(a), int(k));
    }
}

KindPaint paintForKind(const ViewContext& ed, repaint::Kind kind)
{
    const ViewState& v = ed.view;
    const std::int32_t p = v.caretOffset();
    const std::int32_t q = v.previousCaretRow * kBytesPerRow + v.previousCaretColumn;
    auto rowsFrom = [](std::int32_t from) {
        return KindPaint{KindPaint::Range, RangeMode::RowsFrom, std::max(from, 0), 0};
    };
    // In UTF-8 and EUC-JP a changed byte also changes how a character begun
    // up to three bytes before it shows, and a typed character is up to
    // four bytes: the rows from there on are drawn again.
    const bool own = readsOwnCharacters(v.charCodeMode);
    // The distance matters near a row edge: with the caret at 20 after typing, the modes that read
    // their own characters start from 13 and redraw row 0 too, while the others start from 18, in
    // row 1. A result below 0 is held at 0 by rowsFrom.
    switch (kind) {
    case repaint::TypedOverwrite:
    case repaint::TypedInsert:
    case repaint::DeleteKey:
    case repaint::BackspaceKey: return rowsFrom(p - (own ? 7 : 2));
    case repaint::FromPreviousCaret: return rowsFrom(q - (own ? 3 : 1));
    case repaint::FromSelection:
    case repaint::DeletedSelection: return rowsFrom(v.selectionStart - (own ? 3 : 1));
    case repaint::Whole: return {KindPaint::Whole};
    case repaint::WholeKeepCaret: return p != q ? KindPaint{KindPaint::Whole} : KindPaint{};
    case repaint::CollapsedEmpty: return {KindPaint::Range, RangeMode::HeaderOnly};
    // Moving the caret from 40 to 75 redraws rows 2 to 4; the order of the two offsets does not
    // matter.
    case repaint::Extend: return {KindPaint::Range, RangeMode::RowsBetween, std::min(p, q), std::max(p, q)};
    case repaint::Collapse: return rowsFrom(v.collapsedSelectionStart);
    // CaretOnly and FocusOnly land here and draw nothing, so paintKind answers false.
    default: return {};
    }
}

bool paintKind(const ViewContext& ed, Canvas& canvas, repaint::Kind kind)
{
    const KindPaint what = paintForKind(ed, kind);
    if (what.what == KindPaint::Whole)
        paintView(ed, canvas);
    else if (what.what == KindPaint::Range)
        paintRange(ed, canvas, what.mode, what.from, what.to);
    return what.what != KindPaint::None;
}

CaretShape caretShape(const ViewContext& ed)
{
    const auto& x = ed.metrics.columnX;
    // Columns 1 and 2 lie among the digits of the offset field, so their distance is the width of
    // one digit.
    return {ed.view.insertMode ? 2 : x[2] - x[1], ed.metrics.lineHeight};
}

PixelPoint caretPosition(const ViewContext& ed)
{
    const ViewState& v = ed.view;
    const auto& x = ed.metrics.columnX;
    // The row is not limited to the screen, so the result can lie outside the client area. Row 12
    // with topRow 10 and a line height of 16 gives y = 48, the header taking one line.
    const int column = std::clamp(v.caretColumn, 0, kBytesPerRow - 1);
    const int j = v.pane == PaneCharacter ? charCellColumn(column) : hexCellColumn(column) + (v.nibble == 1 ? 1 : 0);
    return {x[std::size_t(j)] - x[std::size_t(std::clamp(v.firstColumn, 0, kLineCells))],
            (v.caretRow - v.topRow + 1) * ed.metrics.lineHeight};
}

CaretAddress caretAddressText(const ViewContext& ed)
{
    return caretAddressText(ed.doc, ed.view.caretOffset(), ed.flags.has(status::ShowMemoryAddress));
}

} // namespace kx
