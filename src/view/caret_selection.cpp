/*
 * Brings caret, top row and selection back into agreement with the document and then refreshes the
 * window. Callers change the caret fields, let normalizeCaret correct them, derive the range with
 * updateSelection, and hand a repaint kind to refreshView. The state is shared through
 * ViewContext: refreshView stores the caret row from which the next normalizeCaret measures its
 * scrolling. A missing surface is allowed and skips the window calls.
 */
#include "view/caret_selection.h"

#include "core/row_layout.h"
#include "view/view_context.h"
#include "view/view_surface.h"

#include <algorithm>

namespace kx {

std::int32_t visibleRows(const ViewContext& ed)
{
    // A line height of 0 gives no rows instead of a division by zero.
    return ed.metrics.lineHeight > 0 ? ed.view.clientHeight / ed.metrics.lineHeight : 0;
}

// With 20 visible rows and last row 100 the answer is 82: below the header line, rows 82 to 100
// fill the other 19. It is negative for short documents, which clampTopRow turns into 0.
std::int32_t lastTopRow(const ViewContext& ed) { return rowOf(ed.doc.length) - visibleRows(ed) + 2; }

bool caretOnScreen(const ViewContext& ed)
{
    const ViewState& v = ed.view;
    return v.topRow <= v.caretRow && v.caretRow <= v.topRow + visibleRows(ed) - 2;
}

namespace {

void caretToEnd(ViewContext& ed)
{
    ed.view.caretRow = rowOf(ed.doc.length);
    ed.view.caretColumn = columnOf(ed.doc.length);
}

} // namespace

repaint::Kind normalizeCaret(ViewContext& ed)
{
    ViewState& v = ed.view;
    const std::int32_t length = ed.doc.length;
    // The product is taken in 64 bits so that a large row number cannot overflow.
    if (std::int64_t(v.caretRow) * kBytesPerRow + v.caretColumn > length) {
        caretToEnd(ed);
    } else {
        if (v.caretColumn >= kBytesPerRow) {
            v.caretRow += 1;
            v.caretColumn = 0;
        } else if (v.caretColumn < 0) {
            if (v.caretRow == 0) {
                v.caretColumn = 0;
            } else {
                v.caretRow -= 1;
                v.caretColumn = kBytesPerRow - 1;
            }
        }
        if (v.caretRow < 0) {
            v.caretRow = 0;
            v.caretColumn = 0;
        }
        // Wrapping from a column below -1 can raise the offset, so the end is checked once more.
        if (std::int64_t(v.caretRow) * kBytesPerRow + v.caretColumn > length)
            caretToEnd(ed);
    }

    const std::int32_t t0 = v.topRow;
    // Scrolls by as many rows as the caret moved, so it keeps its height on the screen. With 20
    // visible rows and top row 0, stepping from row 18 to 19 makes the top row 1.
    if (!caretOnScreen(ed))
        v.topRow += v.caretRow - v.previousCaretRow;
    clampTopRow(ed);
    repaint::Kind kind = v.topRow != t0 ? repaint::Whole : repaint::CaretOnly;
    // A changed row count alters the scroll range, so both bars are set anew; that passes the top
    // row too, and the plain position update is left for the other case.
    if (rowOf(length) != rowOf(v.lastScrollLength)) {
        kind = repaint::Whole;
        updateScrollBars(ed);
    } else if (v.topRow != t0 && ed.surface) {
        ed.surface->setVerticalPosition(v.topRow);
    }
    v.lastScrollLength = length;
    return kind;
}

void clampTopRow(ViewContext& ed)
{
    ViewState& v = ed.view;
    v.topRow = std::min(v.topRow, lastTopRow(ed));
    if (v.topRow < 0)
        v.topRow = 0;
}

// Collapsing sets anchor, start and end to 0 wherever the caret is, so an extension needs its
// anchor set before this runs.
repaint::Kind updateSelection(ViewContext& ed)
{
    ViewState& v = ed.view;
    repaint::Kind kind;
    if (v.extendSelection || v.dragExtends) {
        std::int32_t p = v.caretOffset();
        v.selectionStart = std::min(v.selectionAnchor, p);
        v.selectionEnd = std::max(v.selectionAnchor, p);
        kind = repaint::Extend;
    } else {
        bool wasEmpty = v.previousSelectionStart == v.previousSelectionEnd;
        // The vanished range is saved here because the previous fields are overwritten below.
        v.collapsedSelectionStart = v.previousSelectionStart;
        v.collapsedSelectionEnd = v.previousSelectionEnd;
        v.selectionAnchor = v.selectionStart = v.selectionEnd = 0;
        kind = wasEmpty ? repaint::CollapsedEmpty : repaint::Collapse;
    }
    v.previousSelectionStart = v.selectionStart;
    v.previousSelectionEnd = v.selectionEnd;
    return kind;
}

repaint::Kind updateSelectionAs(ViewContext& ed, bool extend)
{
    ViewState& v = ed.view;
    const bool held = v.extendSelection;
    // Only the Shift flag is replaced; dragExtends still counts.
    v.extendSelection = extend;
    const repaint::Kind kind = updateSelection(ed);
    v.extendSelection = held;
    return kind;
}

void refreshView(ViewContext& ed, repaint::Kind kind)
{
    ViewState& v = ed.view;
    if (!ed.surface)
        return;
    if (!v.viewFocused)
        ed.surface->takeFocus();
    // A hidden caret is brought back by making its row the top row, as far as clampTopRow allows,
    // and the jump needs a whole repaint.
    if (kind != repaint::FocusOnly && !v.caretVisible) {
        v.topRow = v.caretRow;
        clampTopRow(ed);
        ed.surface->setVerticalPosition(v.topRow);
        ed.surface->showCaret(true);
        v.caretVisible = true;
        kind = repaint::Whole;
    }
    ed.surface->placeCaret();
    ed.events().caretMoved();
    ed.surface->paint(kind);
    ed.events().selectionChanged();
    v.previousCaretRow = v.caretRow;
    v.previousCaretColumn = v.caretColumn;
}

void updateScrollBars(ViewContext& ed)
{
    if (!ed.surface)
        return;
    const ViewState& v = ed.view;
    ed.surface->setVerticalScroll({rowOf(ed.doc.length) + 1, visibleRows(ed), v.topRow});
    std::int32_t page = 0;
    for (int n = kLastCell; n >= 0; --n) {
        if (ed.metrics.columnX[std::size_t(n)] <= v.clientWidth) {
            page = n;
            break;
        }
    }
    ed.surface->setHorizontalScroll({kOverflowCell, page, v.firstColumn});
}

void applyHorizontalLimit(ViewContext& ed)
{
    ViewState& v = ed.view;
    v.firstColumn = std::clamp(v.firstColumn, 0, kOverflowCell);
    const auto& x = ed.metrics.columnX;
    for (int j = 0; j < v.firstColumn; ++j) {
        // Stops at the first column from which everything up to kLastCell fits. If that cell is at
        // x 700 and the window is 600 wide, a column at x 100 is the furthest start.
        if (x[std::size_t(j)] + v.clientWidth >= x[kLastCell]) {
            v.firstColumn = j;
            break;
        }
    }
}

void remakeCaret(ViewContext& ed)
{
    if (ed.surface) {
        ed.surface->destroyCaret();
        ed.surface->createCaret();
        // A new caret is placed and shown only if caretVisible says so; the event below goes out
        // even without a surface.
        if (ed.view.caretVisible) {
            ed.surface->placeCaret();
            ed.surface->showCaret(true);
        }
    }
    ed.events().inputModeChanged();
}

} // namespace kx
