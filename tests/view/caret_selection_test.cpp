/*
 * Drives the caret, selection and scrolling functions against a fake editor whose surface and
 * shell record the calls made to them. A test sets ViewState fields by hand, calls a function and
 * compares the resulting fields, the returned repaint kind or the recorded calls. normalizeCaret
 * makes the caret position valid and scrolls to it, updateSelection then derives the selection
 * from that position, and refreshView takes a repaint kind, places the caret and paints. Scrolling
 * and repainting depend on the previous caret row and the last scrolled length, so tests that
 * check them set those fields first.
 */
#include "fakes/test_editor.h"
#include "shell/command_ids.h"
#include "view/caret_selection.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::TestEditor;

// Row and column are joined as row * 16 + column, held between 0 and the length, and split again.
// Row 5, column -1 is offset 79, which is row 4, column 15; row 9 is offset 144, held to 100,
// which is row 6, column 4.
TEST(NormalizeCaret, WrapsColumnsAndPullsTheCaretBackToTheEnd)
{
    struct Case {
        int row, col, length, wantRow, wantCol;
    } cases[] = {
        {0, 16, 100, 1, 0},                     // after typing at column 15
        {5, -1, 200, 4, 15},                    // Left at column 0 of row 5
        {0, -1, 100, 0, 0},                     // Left at offset 0
        {-1, 3, 100, 0, 0},  {9, 0, 100, 6, 4}, // beyond the end: to length
        {6, 5, 100, 6, 4},
    };
    for (const auto& c : cases) {
        TestEditor t;
        t.setBytes(std::string(std::size_t(c.length), 'x'));
        t.ed.view.caretRow = c.row;
        t.ed.view.caretColumn = c.col;
        normalizeCaret(t.ed);
        EXPECT_EQ(t.ed.view.caretRow, c.wantRow) << c.row << "," << c.col;
        EXPECT_EQ(t.ed.view.caretColumn, c.wantCol) << c.row << "," << c.col;
    }
}

// The top row moves by as many rows as the caret did: 34 - 18 = 16, so the caret keeps its place
// on the screen.
TEST(NormalizeCaret, ScrollsByTheCaretsMoveWhenItLeavesTheView)
{
    TestEditor t(true, 640, 16 * 20); // 20 visible rows, 18 file rows on screen in full
    t.setBytes(std::string(16 * 100, 'x'));
    // Matching the stored length keeps a changed row count from asking for the whole repaint, so
    // the result comes from scrolling alone.
    t.ed.view.lastScrollLength = t.ed.doc.length;
    t.ed.view.previousCaretRow = 18;
    t.ed.view.caretRow = 18 + 16; // Page Down from the last visible row
    EXPECT_EQ(normalizeCaret(t.ed), repaint::Whole);
    EXPECT_EQ(t.ed.view.topRow, 16);

    // With the previous row level with the caret and the length unchanged, a step within the row
    // needs no scroll and no repaint of the rows.
    t.ed.view.previousCaretRow = t.ed.view.caretRow;
    t.ed.view.caretColumn += 1;
    EXPECT_EQ(normalizeCaret(t.ed), repaint::CaretOnly);
}

TEST(NormalizeCaret, ShortDocumentKeepsTheTopRow)
{
    TestEditor t(true, 640, 16 * 30);
    t.setBytes(std::string(16 * 10, 'x'));
    t.ed.view.lastScrollLength = t.ed.doc.length;
    // Offset 160 is the end of the document and stands on row 10, a row with no bytes. It still
    // fits in a view of 30 rows, so the caret's move from the top must not scroll.
    t.ed.view.caretRow = 10;
    normalizeCaret(t.ed);
    EXPECT_EQ(t.ed.view.topRow, 0);
}

TEST(NormalizeCaret, ChangedRowCountRepaintsAndResetsTheScrollRange)
{
    TestEditor t;
    t.setBytes(std::string(40, 'x'));
    // 20 bytes reach row 1 and 40 reach row 2, so the row count differs even though the caret has
    // not moved.
    t.ed.view.lastScrollLength = 20;
    EXPECT_EQ(normalizeCaret(t.ed), repaint::Whole);
    EXPECT_EQ(t.surface.vertical.maximum, 40 / 16 + 1);
    EXPECT_EQ(t.ed.view.lastScrollLength, 40);
}

TEST(UpdateSelection, ExtendsFromTheAnchorOrCollapses)
{
    TestEditor t;
    t.setBytes(std::string(64, 'x'));
    // The caret lies before the anchor here, and the two are put in order so that the start is
    // never above the end.
    t.ed.view.extendSelection = true;
    t.ed.view.selectionAnchor = 0x20;
    t.ed.view.setCaretOffset(0x18);
    EXPECT_EQ(updateSelection(t.ed), repaint::Extend);
    EXPECT_EQ(t.ed.view.selectionStart, 0x18);
    EXPECT_EQ(t.ed.view.selectionEnd, 0x20);

    // Collapsing keeps the old range in the collapsed fields, because the painter needs to know
    // where the highlight was in order to remove it. A second call finds nothing left to collapse
    // and returns the kind for an empty selection.
    t.ed.view.extendSelection = false;
    EXPECT_EQ(updateSelection(t.ed), repaint::Collapse);
    EXPECT_EQ(t.ed.view.collapsedSelectionStart, 0x18);
    EXPECT_EQ(t.ed.view.collapsedSelectionEnd, 0x20);
    EXPECT_FALSE(t.ed.view.hasSelection());
    EXPECT_EQ(updateSelection(t.ed), repaint::CollapsedEmpty);
}

// The caller asks for the caret alone, but bringing row 50 to the top changes all the rows, so the
// request is raised to a whole paint. The caret position is stored as the previous one for the
// next comparison.
TEST(RefreshView, BringsAHiddenCaretBackAndPaintsTheWholeView)
{
    TestEditor t;
    t.setBytes(std::string(16 * 100, 'x'));
    t.ed.view.caretRow = 50;
    t.ed.view.caretVisible = false;
    refreshView(t.ed, repaint::CaretOnly);
    EXPECT_EQ(t.ed.view.topRow, 50);
    EXPECT_TRUE(t.ed.view.caretVisible);
    EXPECT_EQ(t.surface.paints, std::vector<int>({repaint::Whole}));
    EXPECT_EQ(t.ed.view.previousCaretRow, 50);
    EXPECT_EQ(t.shell.statusPositionUpdates, 1);
}

TEST(RefreshView, WithoutAWindowDoesNothing)
{
    TestEditor t(false);
    refreshView(t.ed, repaint::Whole);
    EXPECT_EQ(t.shell.statusPositionUpdates, 0);
}

TEST(HorizontalLimit, ShowsColumnZeroWhenTheLineFits)
{
    // Column 77 begins at 8 * 77 = 616 pixels, which fits in 624, so there is nothing to scroll
    // to. The narrow view of 320 pixels stops at column 37, since 37 * 8 + 320 = 616.
    TestEditor t(true, 8 * 78, 320);
    t.ed.view.firstColumn = 40;
    applyHorizontalLimit(t.ed);
    EXPECT_EQ(t.ed.view.firstColumn, 0);

    TestEditor narrow(true, 8 * 40, 320);
    narrow.ed.view.firstColumn = 90;
    applyHorizontalLimit(narrow.ed);
    EXPECT_EQ(narrow.ed.view.firstColumn, 37); // columnX[37] + 320 >= columnX[77]
}

// With top row 0 the caret fits down to row 18, and row 19 is one too far, so the view moves by
// one row. The exact call list proves that the position is set without the range being set again.
TEST(NormalizeCaret, ScrollPositionFollowsAMovedTopRowWithoutResettingTheRange)
{
    TestEditor t; // 20 visible rows
    t.setBytes(std::string(16 * 100, 'x'));
    t.ed.view.lastScrollLength = t.ed.doc.length;
    t.ed.view.previousCaretRow = 18;
    t.ed.view.caretRow = 19;
    EXPECT_EQ(normalizeCaret(t.ed), repaint::Whole);
    EXPECT_EQ(t.ed.view.topRow, 1);
    EXPECT_EQ(t.surface.calls, std::vector<std::string>({"vpos 1"}));
}

TEST(NormalizeCaret, EndOfTheDocumentStandsOnTheLastFullyVisibleRow)
{
    TestEditor t; // 20 visible rows: the header and 18 whole file rows below it
    t.setBytes(std::string(16 * 100, 'x'));
    t.ed.view.lastScrollLength = t.ed.doc.length;
    t.ed.view.previousCaretRow = 0;
    // Offset 1600 is column 0 of row 100. Following the caret's move of 100 rows would put the top
    // row at 100, so it is held at the last page, 82, which leaves the end row 18 rows below the
    // top.
    t.ed.view.setCaretOffset(t.ed.doc.length); // Ctrl+End
    normalizeCaret(t.ed);
    EXPECT_EQ(t.ed.view.caretRow, 100);
    EXPECT_EQ(t.ed.view.caretColumn, 0);
    EXPECT_EQ(t.ed.view.topRow, lastTopRow(t.ed));
    EXPECT_EQ(t.ed.view.topRow, 100 - 20 + 2);
    EXPECT_TRUE(caretOnScreen(t.ed));
}

// For 100 rows the last top row is 100 - 20 + 2 = 82. Five rows would give -13, which is held at
// 0, and a top row already in range stays as it is.
TEST(ClampTopRow, HoldsTheTopRowWithinTheLastPage)
{
    struct Case {
        int length, top, want;
    } cases[] = {{16 * 100, 500, 82}, {16 * 100, -3, 0}, {16 * 5, 4, 0}, {16 * 100, 40, 40}};
    for (const auto& c : cases) {
        TestEditor t;
        t.setBytes(std::string(std::size_t(c.length), 'x'));
        t.ed.view.topRow = c.top;
        clampTopRow(t.ed);
        EXPECT_EQ(t.ed.view.topRow, c.want) << c.top;
    }
}

TEST(UpdateSelection, ShiftRightThriceThenLeftCollapses)
{
    TestEditor t;
    t.setBytes(std::string(64, 'x'));
    ViewState& v = t.ed.view;
    v.setCaretOffset(0x10);
    v.selectionAnchor = 0x10;
    v.extendSelection = true;
    for (int i = 0; i < 3; ++i) {
        v.caretColumn += 1;
        // The column must be normalized before the selection is taken from it, as the caret's
        // offset is built from row and column.
        normalizeCaret(t.ed);
        EXPECT_EQ(updateSelection(t.ed), repaint::Extend);
    }
    EXPECT_EQ(v.selectionStart, 0x10);
    EXPECT_EQ(v.selectionEnd, 0x13);
    // Without extension the caret still moves one step left from 0x13, to 0x12; it does not jump
    // to an edge of the old selection.
    v.extendSelection = false;
    v.caretColumn -= 1;
    normalizeCaret(t.ed);
    EXPECT_EQ(updateSelection(t.ed), repaint::Collapse);
    EXPECT_EQ(v.caretOffset(), 0x12);
    EXPECT_EQ(v.collapsedSelectionStart, 0x10);
    EXPECT_EQ(v.previousSelectionStart, v.previousSelectionEnd);
}

TEST(RefreshView, PlacesPaintsAndEnablesInOrder)
{
    TestEditor t;
    t.setBytes(std::string(64, 'x'));
    // The view starts without the focus, which is why takeFocus heads the list of calls below.
    t.ed.view.viewFocused = false;
    t.ed.view.selectionStart = 2;
    t.ed.view.selectionEnd = 5;
    t.ed.view.caretRow = 0;
    t.ed.view.caretColumn = 5;
    refreshView(t.ed, repaint::Extend);
    EXPECT_EQ(t.surface.calls, std::vector<std::string>({"takeFocus", "placeCaret", "paint 13"}));
    EXPECT_TRUE(t.shell.enabled(cmd::Copy));
    EXPECT_TRUE(t.shell.copyAsText);
    EXPECT_TRUE(t.shell.buttons[button::Copy]);
    EXPECT_TRUE(t.shell.enabled(cmd::Cut));
    EXPECT_TRUE(t.shell.enabled(cmd::Delete));
    EXPECT_EQ(t.ed.view.previousCaretColumn, 5);

    t.ed.view.selectionStart = t.ed.view.selectionEnd = 0;
    t.ed.view.setCaretOffset(64);
    // Editing is allowed in this half, so Cut and Delete are off because there is nothing to act
    // on: no selection, and no byte at offset 64.
    t.ed.doc.editProhibited = false;
    refreshView(t.ed, repaint::CollapsedEmpty);
    EXPECT_FALSE(t.shell.enabled(cmd::Copy));
    EXPECT_FALSE(t.shell.copyAsText);
    EXPECT_FALSE(t.shell.enabled(cmd::Cut));
    EXPECT_FALSE(t.shell.enabled(cmd::Delete)); // empty selection at the end
}

// A focus change passes its kind on unchanged and leaves the scroll position alone, unlike the
// caret kind, which brings a hidden caret back into view.
TEST(RefreshView, FocusKindLeavesAHiddenCaretHidden)
{
    TestEditor t;
    t.setBytes(std::string(16 * 100, 'x'));
    t.ed.view.caretRow = 50;
    t.ed.view.caretVisible = false;
    refreshView(t.ed, repaint::FocusOnly);
    EXPECT_FALSE(t.ed.view.caretVisible);
    EXPECT_EQ(t.ed.view.topRow, 0);
    EXPECT_EQ(t.surface.paints, std::vector<int>({repaint::FocusOnly}));
}

// 163 bytes give a vertical maximum of 163 / 16 + 1 = 11. The horizontal page is the number of
// whole columns that fit, at most 77: 300 pixels hold 37, 615 hold 76, and 640 would hold 80 but
// are held to 77.
TEST(UpdateScrollBars, GiveRangesPagesAndPositions)
{
    struct Case {
        int width, page;
    } cases[] = {{640, 77}, {300, 37}, {616, 77}, {615, 76}};
    for (const auto& c : cases) {
        TestEditor t(true, c.width, 16 * 20);
        t.setBytes(std::string(16 * 10 + 3, 'x'));
        t.ed.view.topRow = 4;
        t.ed.view.firstColumn = 9;
        updateScrollBars(t.ed);
        EXPECT_EQ(t.surface.vertical.maximum, 11);
        EXPECT_EQ(t.surface.vertical.page, 20);
        EXPECT_EQ(t.surface.vertical.position, 4);
        EXPECT_EQ(t.surface.horizontal.maximum, 76);
        EXPECT_EQ(t.surface.horizontal.page, c.page) << c.width;
        EXPECT_EQ(t.surface.horizontal.position, 9);
    }
}

// At 80 pixels the last useful first column is 67, as 67 * 8 + 80 = 616. Values outside 0 to 67 go
// to the nearer end.
TEST(HorizontalLimit, HoldsTheColumnWithinItsRange)
{
    TestEditor t(true, 8 * 10, 320);
    t.ed.view.firstColumn = -5;
    applyHorizontalLimit(t.ed);
    EXPECT_EQ(t.ed.view.firstColumn, 0);
    t.ed.view.firstColumn = 200;
    applyHorizontalLimit(t.ed);
    EXPECT_EQ(t.ed.view.firstColumn, 67); // columnX[67] + 80 >= columnX[77]
    t.ed.view.firstColumn = 30;
    applyHorizontalLimit(t.ed);
    EXPECT_EQ(t.ed.view.firstColumn, 30);
}

TEST(RemakeCaret, RecreatesThenShowsAndUpdatesTheMode)
{
    TestEditor t;
    remakeCaret(t.ed);
    EXPECT_EQ(t.surface.calls, std::vector<std::string>({"destroyCaret", "createCaret", "placeCaret", "showCaret"}));
    EXPECT_EQ(t.shell.statusModeUpdates, 1);
    t.surface.calls.clear();
    // A hidden caret is made anew but neither placed nor shown. Without a window the mode in the
    // status bar is still updated.
    t.ed.view.caretVisible = false;
    remakeCaret(t.ed);
    EXPECT_EQ(t.surface.calls, std::vector<std::string>({"destroyCaret", "createCaret"}));
    TestEditor noView(false);
    remakeCaret(noView.ed);
    EXPECT_EQ(noView.shell.statusModeUpdates, 1);
}

} // namespace
} // namespace kx
