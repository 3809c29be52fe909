#pragma once
// Holding the caret within the document and in view, deriving the selection,
// and the refresh with which every caret move, selection change and edit ends.

#include <cstdint>

namespace kx {

struct ViewContext;

// Repaint kinds: what a change asks the view to redraw.
namespace repaint {
inline constexpr int TypedOverwrite = 0;
inline constexpr int TypedInsert = 1;
inline constexpr int FromPreviousCaret = 4;  // paste without a selection, most undo and redo steps
inline constexpr int FromSelection = 5;      // paste over a selection
inline constexpr int DeleteKey = 6;
inline constexpr int BackspaceKey = 7;
inline constexpr int DeletedSelection = 8;
inline constexpr int Whole = 10;
inline constexpr int WholeKeepCaret = 11;
inline constexpr int CollapsedEmpty = 12;
inline constexpr int Extend = 13;
inline constexpr int Collapse = 14;
inline constexpr int CaretOnly = 15;
inline constexpr int FocusOnly = 16;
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
void refreshView(ViewContext& ed, int kind);
void updateScrollBars(ViewContext& ed);
// Keeps firstColumn within 0 ... 76 and never shows empty space right of
// column 76 while columns to the left are hidden.
void applyHorizontalLimit(ViewContext& ed);
void remakeCaret(ViewContext& ed);

} // namespace kx
