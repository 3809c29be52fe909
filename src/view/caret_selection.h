#pragma once
// Holding the caret within the document and in view, deriving the selection,
// and the refresh with which every caret move, selection change and edit ends.

#include "view/repaint_kind.h"

#include <cstdint>

namespace kx {

struct ViewContext;

// Visible rows: whole lines that fit, the header line included.
std::int32_t visibleRows(const ViewContext& ed);
// The top row with which the document's last row stands on the last fully
// visible screen row.
std::int32_t lastTopRow(const ViewContext& ed);
bool caretOnScreen(const ViewContext& ed);

// Brings the caret back into 0 ... length and into view; answers Whole when
// the view scrolled or the number of rows changed, otherwise CaretOnly.
repaint::Kind normalizeCaret(ViewContext& ed);
void clampTopRow(ViewContext& ed);
// Follows the caret from the anchor while extending (Extend), otherwise
// collapses the selection (CollapsedEmpty when it was empty, Collapse when not).
repaint::Kind updateSelection(ViewContext& ed);
// updateSelection as if Shift were (or were not) held, whatever the keys say;
// the Shift state is kept for the keys that come next.
repaint::Kind updateSelectionAs(ViewContext& ed, bool extend);
void refreshView(ViewContext& ed, repaint::Kind kind);
void updateScrollBars(ViewContext& ed);
// Keeps firstColumn within 0 ... 76 and never shows empty space right of
// column 76 while columns to the left are hidden.
void applyHorizontalLimit(ViewContext& ed);
void remakeCaret(ViewContext& ed);

} // namespace kx
