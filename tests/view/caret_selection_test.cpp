#include "fakes/test_editor.h"
#include "view/caret_selection.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::TestEditor;

TEST(NormalizeCaret, WrapsColumnsAndPullsTheCaretBackToTheEnd)
{
    struct Case { int row, col, length, wantRow, wantCol; } cases[] = {
        {0, 16, 100, 1, 0},  // after typing at column 15
        {5, -1, 200, 4, 15}, // Left at column 0 of row 5
        {0, -1, 100, 0, 0},  // Left at offset 0
        {-1, 3, 100, 0, 0},
        {9, 0, 100, 6, 4},   // beyond the end: to length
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

TEST(NormalizeCaret, ScrollsByTheCaretsMoveWhenItLeavesTheView)
{
    TestEditor t(true, 640, 16 * 20); // 20 visible rows, 18 file rows on screen in full
    t.setBytes(std::string(16 * 100, 'x'));
    t.ed.view.lastScrollLength = t.ed.doc.length;
    t.ed.view.previousCaretRow = 18;
    t.ed.view.caretRow = 18 + 16; // Page Down from the last visible row
    EXPECT_EQ(normalizeCaret(t.ed), repaint::Whole);
    EXPECT_EQ(t.ed.view.topRow, 16);

    t.ed.view.previousCaretRow = t.ed.view.caretRow;
    t.ed.view.caretColumn += 1;
    EXPECT_EQ(normalizeCaret(t.ed), repaint::CaretOnly);
}

TEST(NormalizeCaret, ShortDocumentKeepsTheTopRow)
{
    TestEditor t(true, 640, 16 * 30);
    t.setBytes(std::string(16 * 10, 'x'));
    t.ed.view.lastScrollLength = t.ed.doc.length;
    t.ed.view.caretRow = 10;
    normalizeCaret(t.ed);
    EXPECT_EQ(t.ed.view.topRow, 0);
}

TEST(NormalizeCaret, ChangedRowCountRepaintsAndResetsTheScrollRange)
{
    TestEditor t;
    t.setBytes(std::string(40, 'x'));
    t.ed.view.lastScrollLength = 20;
    EXPECT_EQ(normalizeCaret(t.ed), repaint::Whole);
    EXPECT_EQ(t.surface.vertical.maximum, 40 / 16 + 1);
    EXPECT_EQ(t.ed.view.lastScrollLength, 40);
}

TEST(UpdateSelection, ExtendsFromTheAnchorOrCollapses)
{
    TestEditor t;
    t.setBytes(std::string(64, 'x'));
    t.ed.view.extendSelection = true;
    t.ed.view.selectionAnchor = 0x20;
    t.ed.view.setCaretOffset(0x18);
    EXPECT_EQ(updateSelection(t.ed), repaint::Extend);
    EXPECT_EQ(t.ed.view.selectionStart, 0x18);
    EXPECT_EQ(t.ed.view.selectionEnd, 0x20);

    t.ed.view.extendSelection = false;
    EXPECT_EQ(updateSelection(t.ed), repaint::Collapse);
    EXPECT_EQ(t.ed.view.collapsedSelectionStart, 0x18);
    EXPECT_EQ(t.ed.view.collapsedSelectionEnd, 0x20);
    EXPECT_FALSE(t.ed.view.hasSelection());
    EXPECT_EQ(updateSelection(t.ed), repaint::CollapsedEmpty);
}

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
    TestEditor t(true, 8 * 78, 320);
    t.ed.view.firstColumn = 40;
    applyHorizontalLimit(t.ed);
    EXPECT_EQ(t.ed.view.firstColumn, 0);

    TestEditor narrow(true, 8 * 40, 320);
    narrow.ed.view.firstColumn = 90;
    applyHorizontalLimit(narrow.ed);
    EXPECT_EQ(narrow.ed.view.firstColumn, 37); // columnX[37] + 320 >= columnX[77]
}

} // namespace
} // namespace kx
