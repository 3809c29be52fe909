#pragma once
// Holding the caret within the document and in view, deriving the selection,
// and the refresh with which every caret move, selection change and edit ends.

#include <cstdint>

namespace kx {

struct ViewContext;

// Repaint kinds: what a change asks the view to redraw.
namespace repaint {
enum Kind : int {
    TypedOverwrite = 0,
    TypedInsert = 1,
    FromPreviousCaret = 4, // paste without a selection, most undo and redo steps
    FromSelection = 5,     // paste over a selection
    DeleteKey = 6,
    BackspaceKey = 7,
    DeletedSelection = 8,
    Whole = 10,
    WholeKeepCaret = 11,
    CollapsedEmpty = 12,
    Extend = 13,
    Collapse = 14,
    CaretOnly = 15,
    FocusOnly = 16,
};
} // namespace repaint

// Visible rows: whole lines that fit, the header line included.
std::int32_t visibleRows(const ViewContext& ed);
// The top row with which the document's last row stands on the last fully
// visible screen row.
std::int32_t lastTopRow(const ViewContext& ed);
bool caretOnScreen(const ViewContext& ed);

// Brings the caret back into 0 ... length and into view; answers kind 10 when
// the view scrolled or the number of rows changed, otherwise 15.
int normalizeCaret(ViewContext& ed);
void clampTopRow(ViewContext& ed);
// Follows the caret from the anchor while extending (13), otherwise
// collapses the selection (12 when it was empty, 14 when not).
int updateSelection(ViewContext& ed);
// updateSelection as if Shift were (or were not) held, whatever the keys say;
// the Shift state is kept for the keys that come next.
int updateSelectionAs(ViewContext& ed, bool extend);
void refreshView(ViewContext& ed, int kind);
void updateScrollBars(ViewContext& ed);
// Keeps firstColumn within 0 ... 76 and never shows empty space right of
// column 76 while columns to the left are hidden.
void applyHorizontalLimit(ViewContext& ed);
void remakeCaret(ViewContext& ed);

} // namespace kx
