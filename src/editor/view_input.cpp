/*
 * Turns keys, typed text, mouse presses and drags, scrolling, resizing and focus changes into
 * changes of the view's state, then has the surface show them. Handlers that move the caret set a
 * raw row and column, let normalizeCaret settle them, update the selection and only then refresh,
 * using the repaint kinds those steps return. A left press sets mouseSelecting and hitKind, which
 * later drag steps depend on until the button is released. Scrolling leaves the caret at its place
 * in the document and merely hides it when off screen; the next key that moves it brings the view
 * back. Most calls on the surface are guarded, so the state also advances without one.
 */
#include "editor/view_input.h"
#include "platform/ascii.h"

#include "core/char_codes.h"
#include "core/row_layout.h"
#include "editor/clipboard_ops.h"
#include "editor/edit_ops.h"
#include "editor/editor.h"
#include "editor/utf16_text.h"
#include "platform/cp932.h"
#include "platform/prompts.h"
#include "view/caret_selection.h"
#include "view/view_font_metrics.h"
#include "view/view_surface.h"

#include <algorithm>
#include <optional>

namespace kx {
namespace {

// Page Up/Down and the scroll bars' page steps move by 16 rows; with Ctrl the keys move by 256.
constexpr std::int32_t kPageRows = 16;
constexpr std::int32_t kLongPageRows = 256;

void showCaretIfHidden(Editor& ed)
{
    if (!ed.view.caretVisible) {
        if (ed.surface)
            ed.surface->showCaret(true);
        ed.view.caretVisible = true;
    }
}

void setVerticalPosition(Editor& ed)
{
    if (ed.surface)
        ed.surface->setVerticalPosition(ed.view.topRow);
}

// The byte column under x in the pane whose cells start at cellColumn(i);
// each hexadecimal cell owns its two digits and the space after them.
std::int32_t cellAt(const Editor& ed, std::int32_t x, std::int32_t x0, int (*cellColumn)(int))
{
    // Counts the columns after the first whose left edge is at or before x, so the answer stays
    // within 0 and kBytesPerRow - 1 however far x lies outside the pane. With x0 40, a column
    // starting at 100 is reached from x = 60 on.
    std::int32_t n = 0;
    for (int i = 1; i < kBytesPerRow; ++i)
        if (ed.metrics.columnX[std::size_t(cellColumn(i))] - x0 <= x)
            ++n;
    return n;
}

std::int32_t leftEdge(const Editor& ed)
{
    return ed.metrics.columnX[std::size_t(std::clamp(ed.view.firstColumn, 0, kLineCells))];
}

bool isMovingKey(ViewKey key)
{
    switch (key) {
    case ViewKey::Left:
    case ViewKey::Right:
    case ViewKey::Up:
    case ViewKey::Down:
    case ViewKey::PageUp:
    case ViewKey::PageDown:
    case ViewKey::Home:
    case ViewKey::End: return true;
    default: return false;
    }
}

// Caret and view follow the caret after a key or a press; the caret's place
// on screen follows the scroll bars.
void caretFollowsView(Editor& ed)
{
    ViewState& v = ed.view;
    // Showing needs the focus, but hiding does not: a caret scrolled off the screen is marked
    // hidden even while another window has the focus.
    if (caretOnScreen(ed)) {
        if (v.viewFocused) {
            showCaretIfHidden(ed);
            if (ed.surface)
                ed.surface->placeCaret();
        }
    } else if (v.caretVisible) {
        if (ed.surface)
            ed.surface->showCaret(false);
        v.caretVisible = false;
    }
}

} // namespace

void viewKeyDown(Editor& ed, ViewKey key, bool ctrl, bool shift)
{
    ViewState& v = ed.view;
    v.extendSelection = shift;
    // The anchor must be set before the caret moves, or the selection would start at the caret's
    // new place instead of the old one.
    if (shift && !v.hasSelection())
        v.collapseSelectionToCaret();

    if (isMovingKey(key))
        v.nibble = 0;
    switch (key) {
    // Row and column may leave their ranges here, as when Left at column 0 gives -1.
    // normalizeCaret below has to run before they are used for the selection or the painting.
    case ViewKey::Left: v.caretColumn -= 1; break;
    case ViewKey::Right: v.caretColumn += 1; break;
    case ViewKey::Up: v.caretRow -= 1; break;
    case ViewKey::Down: v.caretRow += 1; break;
    case ViewKey::PageUp: v.caretRow -= ctrl ? kLongPageRows : kPageRows; break;
    case ViewKey::PageDown: v.caretRow += ctrl ? kLongPageRows : kPageRows; break;
    case ViewKey::Home:
        v.caretColumn = 0;
        if (ctrl)
            v.caretRow = 0;
        break;
    case ViewKey::End:
        if (ctrl) {
            v.setCaretOffset(ed.doc.length);
        } else {
            v.caretColumn = kBytesPerRow - 1;
        }
        break;
    case ViewKey::Tab:
        v.nibble = 0;
        v.pane = v.pane == PaneHex ? PaneCharacter : PaneHex;
        if (v.caretVisible && ed.surface)
            ed.surface->placeCaret();
        return;
    case ViewKey::Insert:
        v.insertMode = !v.insertMode;
        remakeCaret(ed);
        return;
    case ViewKey::Delete: deleteAtCaret(ed, false); return;
    case ViewKey::Backspace: deleteAtCaret(ed, true); return;
    case ViewKey::Other: return;
    }

    const repaint::Kind r = normalizeCaret(ed);
    // The caret was scrolled out of sight, so its row becomes the top row before the repaint, and
    // the caret is shown last, once the view stands where it belongs.
    if (!v.caretVisible) {
        v.topRow = v.caretRow;
        clampTopRow(ed);
        setVerticalPosition(ed);
        updateSelection(ed);
        refreshView(ed, repaint::Whole);
        showCaretIfHidden(ed);
        return;
    }
    // A key that ends up at the same place, such as Home in column 0, repaints nothing. Otherwise
    // a repaint kind from normalizeCaret beyond CaretOnly takes precedence over the selection's.
    if (v.caretRow != v.previousCaretRow || v.caretColumn != v.previousCaretColumn) {
        const repaint::Kind k = updateSelection(ed);
        refreshView(ed, r == repaint::CaretOnly ? k : r);
    }
}

void viewCharacter(Editor& ed, unsigned code)
{
    // Codes 8 and 9 are Backspace and Tab, which viewKeyDown handles as keys; taking them here too
    // would also enter them as data.
    if (ed.doc.editProhibited || code == 8 || code == 9)
        return;
    if (ed.view.pane == PaneHex) {
        const int d = hexDigitValue(code);
        if (d >= 0)
            typeHexDigit(ed, d);
        return;
    }
    typeCharacter(ed, code & 0xFF);
}

namespace {

// UTF-8 and EUC-JP: the character's bytes in the code, one step; a single
// byte goes the way of a typed byte (codes 8 and 9 are ignored there). A
// character the code cannot hold, or a lone surrogate, types nothing.
void typeInOwnCode(Editor& ed, std::u16string_view units)
{
    // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600. A lone surrogate passes unchanged and is left for encodeCharacter to refuse.
    const char32_t c =
        units.size() == 2 ? char32_t(0x10000 + ((units[0] - 0xD800) << 10) + (units[1] - 0xDC00)) : char32_t(units[0]);
    const std::optional<CodeBytes> bytes = encodeCharacter(ed.view.charCodeMode, c);
    if (!bytes) {
        ed.prompts.beep();
        return;
    }
    if (bytes->length == 1)
        viewCharacter(ed, bytes->bytes[0]);
    else
        typeCodeBytes(ed, bytes->bytes, bytes->length);
}

// One character of a committed text: one UTF-16 unit or a surrogate pair.
void typeOneCharacter(Editor& ed, std::u16string_view units)
{
    if (ed.doc.editProhibited)
        return;
    // Applies to the character pane only; in the hexadecimal pane a character goes through the
    // code page below, whatever the character code.
    if (ed.view.pane == PaneCharacter && readsOwnCharacters(ed.view.charCodeMode)) {
        typeInOwnCode(ed, units);
        return;
    }
    const std::optional<std::string_view> bytes =
        units.size() == 1 ? cp932::encodeUnit(units[0]) : std::optional<std::string_view>();
    if (ed.view.pane == PaneHex) {
        // Only a single-byte character can be a digit; both bytes of a
        // two-byte character are ignored, as any other non-digit is.
        if (bytes && bytes->size() == 1)
            viewCharacter(ed, std::uint8_t((*bytes)[0]));
        return;
    }
    if (bytes) {
        // A two-byte character is entered as two typed bytes, one after the other. Neither can be
        // 8 or 9, since trail bytes in this code page start at 0x40, so viewCharacter drops no
        // half of it.
        for (char c : *bytes)
            viewCharacter(ed, std::uint8_t(c));
    } else if (ed.view.charCodeMode == CharCodeUnicode) {
        typeUnicodeUnits(ed, units);
    } else {
        ed.prompts.beep(); // the code page has no form for it: nothing is typed
    }
}

} // namespace

void viewTypeText(Editor& ed, std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = characterUnits(text, i);
        typeOneCharacter(ed, text.substr(i, n));
        i += n;
    }
}

PressResult viewLeftButtonDown(Editor& ed, std::int32_t x, std::int32_t y, bool shift)
{
    ViewState& v = ed.view;
    // The press that brings the focus does nothing else: caret, selection and drag state stay as
    // they were.
    if (!v.viewFocused) {
        if (ed.surface)
            ed.surface->takeFocus();
        return PressResult::FocusOnly;
    }
    const auto& cx = ed.metrics.columnX;
    const std::int32_t x0 = leftEdge(ed);
    const std::int32_t r = y / ed.metrics.lineHeight;
    // Refuses presses right of the last cell and in the header's corner above the offsets, before
    // any state is touched.
    if (x >= cx[kLastCell] - x0 || (r == 0 && x < cx[kOffsetCells] - x0))
        return PressResult::Ignored;

    v.extendSelection = shift;
    if (shift && !v.hasSelection())
        v.collapseSelectionToCaret();
    v.nibble = 0;

    // A press on the offsets moves the caret's row but keeps its pane and column.
    if (x < cx[kOffsetCells] - x0) {
        v.hitKind = HitOffsets;
    } else if (x < cx[kPaneGapCell] - x0) {
        v.pane = PaneHex;
        v.caretColumn = cellAt(ed, x, x0, hexCellColumn);
        v.hitKind = r == 0 ? HitHexHeader : HitHexRows;
    } else {
        v.pane = PaneCharacter;
        v.caretColumn = cellAt(ed, x, x0, charCellColumn);
        v.hitKind = r == 0 ? HitCharHeader : HitCharRows;
    }

    const std::int32_t visible = visibleRows(ed);
    bool scrolled = false;
    // Row 0 of the window is the header, so data row r shows document row topRow + r - 1: with
    // topRow 10, r = 3 is row 12.
    if (r >= 1 && r < visible) {
        v.caretRow = v.topRow + r - 1;
    } else if (r >= visible && visible >= 2) {
        // A press below the last full row takes the caret there and scrolls by one. With 20
        // visible rows and topRow 10, r = 20 gives row 29, which is the last full row once topRow
        // is 11. The caret's row is computed first because it needs the old topRow.
        v.caretRow = v.topRow + r - 1;
        // Never above row 0, even when the document is shorter than the view.
        v.topRow = std::max(std::min(v.topRow + 1, lastTopRow(ed)), 0);
        scrolled = true;
    }

    normalizeCaret(ed);
    showCaretIfHidden(ed);
    const repaint::Kind k = updateSelection(ed);
    if (scrolled)
        setVerticalPosition(ed); // the thumb follows the row the press scrolled
    refreshView(ed, scrolled ? repaint::WholeKeepCaret : k);
    v.mouseSelecting = true;
    // Only presses on the data rows turn the drag into an extending one, and the anchor is fixed
    // now so that the drag has a starting point.
    if (v.hitKind == HitHexRows || v.hitKind == HitCharRows) {
        v.dragExtends = true;
        if (!v.hasSelection())
            v.collapseSelectionToCaret();
    }
    return PressResult::Capture;
}

bool viewLeftButtonUp(Editor& ed)
{
    ViewState& v = ed.view;
    if (!v.mouseSelecting)
        return false;
    v.mouseSelecting = false;
    v.dragExtends = false;
    return true;
}

void viewRightButtonDown(Editor& ed)
{
    if (!ed.view.viewFocused && ed.surface)
        ed.surface->takeFocus();
}

// Moves the caret to the row and column under the mouse, scrolling when it is above or below the
// data rows. True only when the view scrolled; false also covers a caret that merely moved, a drag
// that has ended and a step with nothing to do.
bool viewDragStep(Editor& ed, std::int32_t x, std::int32_t y, bool buttonDown, bool automatic)
{
    ViewState& v = ed.view;
    if (!v.mouseSelecting)
        return false;
    // Ends the drag when the button turns out to be up already, even though viewLeftButtonUp was
    // not called for it.
    if (!buttonDown) {
        v.mouseSelecting = false;
        v.dragExtends = false;
        return false;
    }
    v.nibble = 0;
    const std::int32_t h = ed.metrics.lineHeight;
    const std::int32_t b = v.clientHeight;
    const std::int32_t r = y / h; // toward zero, also above the window
    const std::int32_t t0 = v.topRow;
    const std::int32_t visible = visibleRows(ed);
    // Automatic steps serve scrolling alone, so they do nothing while the mouse is over the data
    // rows.
    if (automatic && y >= h && r < b / h)
        return false;

    if (v.hitKind != HitHexHeader && v.hitKind != HitCharHeader && visible >= 2) {
        if (y < h) {
            // The farther above the data rows, the larger the step. With a line height of 16 and
            // t0 = 10, y = 15 gives -17 / 16 = -1 and top row 9, while y = -20 gives -52 / 16 = -3
            // and top row 7.
            v.topRow = std::max(t0 + (y - 2 * h) / h, 0);
            v.caretRow = v.topRow;
        } else if (r >= b / h) {
            // The same below: with a line height of 16 and a client height of 330, y = 320 scrolls
            // 22 / 16 = 1 row and y = 340 scrolls 42 / 16 = 2, up to lastTopRow.
            const std::int32_t top = std::min(t0 + (y + 2 * h - b) / h, lastTopRow(ed));
            // Uses top before it is raised to 0. For a document shorter than the view lastTopRow
            // can be negative, and the raised value would put the caret too far down.
            v.caretRow = top + visible - 2;
            v.topRow = std::max(top, 0);
        } else {
            v.caretRow = v.topRow + r - 1;
        }
    }
    const std::int32_t x0 = leftEdge(ed);
    // The pane is the one the press began in, not the one under the mouse. Dragging from the
    // hexadecimal cells into the characters therefore holds the caret at the last column.
    if (v.hitKind == HitHexHeader || v.hitKind == HitHexRows)
        v.caretColumn = cellAt(ed, x, x0, hexCellColumn);
    else if (v.hitKind == HitCharHeader || v.hitKind == HitCharRows)
        v.caretColumn = cellAt(ed, x, x0, charCellColumn);

    const repaint::Kind n = normalizeCaret(ed);
    showCaretIfHidden(ed);
    const bool scrolled = v.topRow != t0;
    if (!scrolled && v.caretRow == v.previousCaretRow && v.caretColumn == v.previousCaretColumn)
        return false;
    if (automatic) {
        updateSelection(ed);
        refreshView(ed, repaint::WholeKeepCaret);
    } else {
        const repaint::Kind k = updateSelection(ed);
        refreshView(ed, scrolled ? repaint::WholeKeepCaret : (n == repaint::CaretOnly ? k : n));
    }
    if (!scrolled)
        return false;
    setVerticalPosition(ed);
    return true;
}

namespace {

// Both bars step by one line or by a page, or jump to the thumb's position.
std::int32_t scrolledPosition(std::int32_t position, ScrollAction action, std::int32_t trackPosition)
{
    switch (action) {
    case ScrollAction::LineBack: return position - 1;
    case ScrollAction::LineForward: return position + 1;
    case ScrollAction::PageBack: return position - kPageRows;
    case ScrollAction::PageForward: return position + kPageRows;
    case ScrollAction::Track: return trackPosition;
    case ScrollAction::Other: break;
    }
    return position;
}

} // namespace

void viewVerticalScroll(Editor& ed, ScrollAction action, std::int32_t trackPosition)
{
    ViewState& v = ed.view;
    const std::int32_t t0 = v.topRow;
    if (action == ScrollAction::Other)
        return;
    // A tracked position is taken as it comes, so clampTopRow must follow before topRow is
    // compared or shown.
    v.topRow = scrolledPosition(v.topRow, action, trackPosition);
    clampTopRow(ed);
    if (v.topRow == t0)
        return;
    setVerticalPosition(ed);
    caretFollowsView(ed);
    if (ed.surface)
        ed.surface->paint(repaint::Whole);
}

void viewHorizontalScroll(Editor& ed, ScrollAction action, std::int32_t trackPosition)
{
    ViewState& v = ed.view;
    const std::int32_t f0 = v.firstColumn;
    if (action == ScrollAction::Other)
        return;
    v.firstColumn = scrolledPosition(v.firstColumn, action, trackPosition);
    applyHorizontalLimit(ed);
    if (v.firstColumn == f0 || !ed.surface)
        return;
    updateScrollBars(ed);
    ed.surface->placeCaret();
    ed.surface->invalidate();
}

void viewSizeChanged(Editor& ed, std::int32_t width, std::int32_t height)
{
    ViewState& v = ed.view;
    v.clientWidth = width;
    v.clientHeight = height;
    // The old positions are kept because a larger window can make the clamps move either one. A
    // changed first column invalidates the whole surface, so the top row is then not looked at.
    const std::int32_t t0 = v.topRow, f0 = v.firstColumn;
    clampTopRow(ed);
    applyHorizontalLimit(ed);
    updateScrollBars(ed);
    if (ed.surface) {
        if (v.firstColumn != f0)
            ed.surface->invalidate();
        else if (v.topRow != t0)
            ed.surface->paint(repaint::Whole);
    }
    caretFollowsView(ed);
    fitWindowWidth(ed);
}

void viewFocusGained(Editor& ed, bool shift)
{
    ViewState& v = ed.view;
    // Done even when the view already counts as focused, so accelerators and paste state are
    // current after every call.
    v.currentAccelerators = kViewAccelerators;
    updatePasteAvailable(ed);
    if (v.viewFocused)
        return;
    if (ed.surface) {
        ed.surface->createCaret();
        // viewFocusLost destroys the caret but leaves caretVisible alone, so a caret that was
        // scrolled off screen is created again without being shown.
        if (v.caretVisible)
            ed.surface->showCaret(true);
    }
    // The refresh would ask for the focus we are being given.
    v.viewFocused = true;
    refreshView(ed, repaint::FocusOnly);
    v.extendSelection = shift;
}

void viewFocusLost(Editor& ed)
{
    ViewState& v = ed.view;
    v.currentAccelerators = kOtherAccelerators;
    if (ed.surface)
        ed.surface->destroyCaret();
    v.viewFocused = false;
}

// No context menu while a left-button press is in progress, as it would interrupt the selecting.
bool contextMenuWanted(const Editor& ed) { return !ed.view.mouseSelecting; }

} // namespace kx
