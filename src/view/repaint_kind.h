#pragma once
// The repaint kinds: what a change asks the view to redraw. The values are
// fixed; the painter orders its repaints by them.

namespace kx {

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

} // namespace kx
