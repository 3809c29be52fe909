/*
 * Each test fills an editor with bytes, puts the view into a known state, calls one of the input
 * functions, and then checks the caret, selection, scroll position, bytes and the calls noted by
 * the fakes. Presses are given in pixels through colX and rowY, while expected values are file
 * rows and byte columns. A document of n full rows also has an empty row n, where the caret can
 * stand behind the last byte. Drag tests must begin with a button press, because the drag steps
 * work on the state that the press leaves in the view. Table tests either restore that state for
 * each case or build a new editor.
 */
#include "core/char_code_mode.h"
#include "editor/editor.h"
#include "editor/view_input.h"
#include "fakes/test_editor.h"
#include "view/caret_selection.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::TestEditor;

// 8 x 16 cells: column j starts at x = 8j, screen row k at y = 16k.
constexpr int colX(int column) { return 8 * column + 1; }
// The added pixel puts the point inside the cell instead of on its edge: rowY(3) is 49, within 48
// to 63. Row 0 is the header, so screen row k shows file row topRow + k - 1.
constexpr int rowY(int screenRow) { return 16 * screenRow + 1; }

struct InputFixture : ::testing::Test {
    TestEditor t{true, 640, 16 * 10}; // 10 visible rows: header and 9 file rows
    // Refers into t, so t has to be declared first.
    ViewState& v = t.ed.view;
    // Fills n full rows, which puts the end of the document at row n, column 0. The scroll length
    // is set together with the bytes so that both lengths agree when the test starts.
    void rows(int n) { t.setBytes(std::string(std::size_t(16 * n), 'a')), v.lastScrollLength = t.ed.doc.length; }
};

// Hexadecimal cell i has its digits at columns 11 + 3i and 12 + 3i, and the space after them
// counts as part of it: column 58 is 11 + 3 * 15 + 2, so cell 15. Character cell i is at column 60
// + i, so column 65 is cell 5.
TEST_F(InputFixture, PressHitsColumnsCellsAndLabels)
{
    rows(20);
    struct Case {
        int column, screenRow;
        int wantColumn, wantRow, pane, hitKind;
    } cases[] = {
        {13, 3, 0, 2, 0, 4}, // the space after hexadecimal cell 0
        {10, 3, 0, 2, 0, 4}, // column 10 belongs to cell 0
        {14, 1, 1, 0, 0, 4}, {58, 1, 15, 0, 0, 4},
        {59, 2, 0, 1, 1, 5},                       // the space before the characters: character cell 0
        {65, 2, 5, 1, 1, 5}, {76, 2, 15, 1, 1, 5}, // the overflow column: cell 15
        {26, 0, 5, 4, 0, 2},                       // header label "+5": column only, the row stays
        {65, 0, 5, 4, 1, 3},
    };
    for (const auto& c : cases) {
        // The start position differs from the wanted one in every case, so a press that did
        // nothing would fail. Row 4 is also what the header cases must leave in place.
        v.caretRow = 4, v.caretColumn = 9, v.previousCaretRow = 4, v.previousCaretColumn = 9, v.pane = PaneHex;
        EXPECT_EQ(viewLeftButtonDown(t.ed, colX(c.column), rowY(c.screenRow), false), PressResult::Capture);
        EXPECT_EQ(v.caretColumn, c.wantColumn) << "column " << c.column;
        EXPECT_EQ(v.caretRow, c.wantRow) << "column " << c.column;
        EXPECT_EQ(v.pane, c.pane) << "column " << c.column;
        EXPECT_EQ(v.hitKind, c.hitKind) << "column " << c.column;
        // Ends the drag begun by the press, so that the next case does not start inside one.
        viewLeftButtonUp(t.ed);
    }
}

// The offset column names a row but no byte, so column 7 and the character pane survive the press.
// It also starts no extending drag.
TEST_F(InputFixture, PressOnTheOffsetColumnMovesOnlyTheRow)
{
    rows(20);
    v.caretColumn = 7, v.pane = PaneCharacter;
    viewLeftButtonDown(t.ed, colX(4), rowY(6), false);
    EXPECT_EQ(v.caretRow, 5);
    EXPECT_EQ(v.caretColumn, 7);
    EXPECT_EQ(v.pane, 1);
    EXPECT_EQ(v.hitKind, 1);
    EXPECT_FALSE(v.dragExtends);
}

// Column 77 lies just past the overflow column 76, which still counts as character cell 15. An
// ignored press must not start a mouse selection either.
TEST_F(InputFixture, PressesOutsideTheColumnsAreIgnored)
{
    rows(20);
    EXPECT_EQ(viewLeftButtonDown(t.ed, colX(77), rowY(3), false), PressResult::Ignored);
    EXPECT_EQ(viewLeftButtonDown(t.ed, colX(5), rowY(0), false), PressResult::Ignored); // the caret address
    EXPECT_FALSE(v.mouseSelecting);
}

// The press that brings the focus back is used up by that: the caret stays at offset 0 although
// the point lies on a byte of row 2.
TEST_F(InputFixture, FirstClickOnlyFocuses)
{
    rows(20);
    v.viewFocused = false;
    EXPECT_EQ(viewLeftButtonDown(t.ed, colX(20), rowY(3), false), PressResult::FocusOnly);
    EXPECT_TRUE(v.viewFocused);
    EXPECT_EQ(v.caretOffset(), 0);
    EXPECT_FALSE(v.mouseSelecting);
}

// The window is 168 pixels high, so y = 162 falls on screen row 10, of which only 8 pixels show.
// That is file row 9; after scrolling by one it stands on screen row 9 and is fully visible.
TEST_F(InputFixture, PressOnThePartlyVisibleBottomRowScrollsOneRow)
{
    rows(40);
    v.clientHeight = 16 * 10 + 8;
    viewLeftButtonDown(t.ed, colX(20), 16 * 10 + 2, false);
    EXPECT_EQ(v.topRow, 1);
    EXPECT_EQ(v.caretRow, 9);
    EXPECT_EQ(t.surface.paints.back(), repaint::WholeKeepCaret);
    EXPECT_EQ(t.surface.vertical.position, 1);
}

// The caret's old offset 0x12 (row 1, column 2) becomes the fixed end, and the pressed cell, row
// 3, column 4, gives the other end 0x34.
TEST_F(InputFixture, ShiftPressExtendsFromTheCaret)
{
    rows(20);
    v.caretRow = 1, v.caretColumn = 2;
    viewLeftButtonDown(t.ed, colX(11 + 3 * 4), rowY(4), true); // cell 4 of file row 3
    EXPECT_EQ(v.selectionStart, 0x12);
    EXPECT_EQ(v.selectionEnd, 0x34);
}

TEST_F(InputFixture, DragSelectsFromThePressedByte)
{
    rows(20);
    viewLeftButtonDown(t.ed, colX(11 + 3 * 2), rowY(2), false); // 0x12
    // The last two arguments are the button state and whether this is a repeated step. The result
    // says whether another step is wanted; inside the rows the pointer needs none, so it is false.
    EXPECT_FALSE(viewDragStep(t.ed, colX(11 + 3 * 5), rowY(3), true, false));
    EXPECT_EQ(v.selectionStart, 0x12);
    EXPECT_EQ(v.selectionEnd, 0x25);
    EXPECT_EQ(t.surface.paints.back(), repaint::Extend);
}

// A drag keeps to what the press hit. The pointer ends on screen row 7, yet row 3 stays and only
// the column follows, from 5 to 9.
TEST_F(InputFixture, DragFromAHeaderLabelChangesOnlyTheColumn)
{
    rows(20);
    v.caretRow = 3, v.previousCaretRow = 3;
    viewLeftButtonDown(t.ed, colX(26), rowY(0), false);
    viewDragStep(t.ed, colX(11 + 3 * 9), rowY(7), true, false);
    EXPECT_EQ(v.caretRow, 3);
    EXPECT_EQ(v.caretColumn, 9);
}

// Top row 22 shows rows 22 to 30 in the nine file rows, so the empty end row is the last one
// visible.
TEST_F(InputFixture, AutoScrollBelowTheWindowStopsAtTheEnd)
{
    rows(30); // rows 0 ... 30, the last top row 30 - 10 + 2 = 22
    viewLeftButtonDown(t.ed, colX(20), rowY(5), false);
    const int below = 16 * 10 + 20;
    int steps = 0;
    bool more = viewDragStep(t.ed, colX(20), below, true, false);
    // Plays the part of the timer: a true result asks for one more step. The limit of 100 keeps a
    // chain that never ends from hanging the test.
    while (more && steps < 100) {
        ++steps;
        more = viewDragStep(t.ed, colX(20), below, true, true);
    }
    EXPECT_LT(steps, 100);
    EXPECT_GT(steps, 1);
    EXPECT_EQ(v.topRow, 22);
    EXPECT_EQ(v.caretRow, 30);
    EXPECT_EQ(t.surface.vertical.position, 22);
    // Back inside the rows the chain ends.
    EXPECT_FALSE(viewDragStep(t.ed, colX(20), rowY(3), true, true));
}

// Rows 0 to 3 all fit in the window, so there is nothing to scroll: the caret goes to the end row
// at once and no further step is asked for.
TEST_F(InputFixture, AutoScrollInAShortDocumentPutsTheCaretOnTheLastRow)
{
    rows(3);
    viewLeftButtonDown(t.ed, colX(20), rowY(1), false);
    EXPECT_FALSE(viewDragStep(t.ed, colX(20), 16 * 10 + 30, true, false));
    EXPECT_EQ(v.topRow, 0);
    EXPECT_EQ(v.caretRow, 3);
}

TEST_F(InputFixture, AutoScrollAboveTheWindowScrollsUp)
{
    rows(40);
    v.topRow = 10, v.caretRow = 12, v.previousCaretRow = 12;
    viewLeftButtonDown(t.ed, colX(20), rowY(2), false);
    EXPECT_TRUE(viewDragStep(t.ed, colX(20), -40, true, false));
    // The division drops the fraction towards zero: -72 / 16 is -4, so the top row goes from 10 to
    // 6. Rounding down would give 5.
    EXPECT_EQ(v.topRow, 10 + (-40 - 32) / 16);
    EXPECT_EQ(v.caretRow, v.topRow);
}

// The pointer is below the window, where a held button would go on scrolling. The released button
// takes precedence and clears both drag flags.
TEST_F(InputFixture, ButtonUpEndsTheDrag)
{
    rows(20);
    viewLeftButtonDown(t.ed, colX(20), rowY(2), false);
    EXPECT_FALSE(viewDragStep(t.ed, colX(20), 16 * 12, false, true));
    EXPECT_FALSE(v.mouseSelecting);
    EXPECT_FALSE(v.dragExtends);
}

// The menu is held back only while the left button's drag lasts; once that button is up it is
// wanted again.
TEST_F(InputFixture, RightClickDuringADragGetsNoContextMenu)
{
    rows(20);
    EXPECT_TRUE(contextMenuWanted(t.ed));
    viewLeftButtonDown(t.ed, colX(20), rowY(2), false);
    viewRightButtonDown(t.ed);
    EXPECT_FALSE(contextMenuWanted(t.ed));
    viewLeftButtonUp(t.ed);
    EXPECT_TRUE(contextMenuWanted(t.ed));
}

// From row 8 a page would reach row 24, past the end row 20, so the caret goes to the end of the
// document: column 0 for 320 bytes, column 5 for 325. With Ctrl the step is 256 rows.
TEST_F(InputFixture, PageDownMovesSixteenRowsOrToTheEnd)
{
    struct Case {
        int length, startRow, ctrl, wantRow, wantColumn;
    } cases[] = {
        {16 * 20, 0, 0, 16, 0},     {16 * 20, 2, 0, 18, 0},   {16 * 20, 8, 0, 20, 0}, // beyond: the end row
        {16 * 20 + 5, 8, 0, 20, 5}, {16 * 300, 0, 1, 256, 0},
    };
    for (const auto& c : cases) {
        TestEditor each(true, 640, 16 * 10);
        each.setBytes(std::string(std::size_t(c.length), 'a'));
        each.ed.view.lastScrollLength = c.length;
        each.ed.view.caretRow = each.ed.view.previousCaretRow = c.startRow;
        viewKeyDown(each.ed, ViewKey::PageDown, c.ctrl, false);
        EXPECT_EQ(each.ed.view.caretRow, c.wantRow) << c.length << " from " << c.startRow;
        EXPECT_EQ(each.ed.view.caretColumn, c.wantColumn) << c.length << " from " << c.startRow;
    }
}

// 100 bytes end at row 6, column 4, which is where Ctrl+End goes. Left and Right cross row
// borders, as from offset 80 to 79. Up from row 0 and PageUp from row 6 have too few rows above
// them and go to offset 0, giving up the column.
TEST_F(InputFixture, KeysMoveTheCaret)
{
    struct Case {
        ViewKey key;
        bool ctrl;
        int fromRow, fromColumn, wantRow, wantColumn;
    } cases[] = {
        {ViewKey::Left, false, 5, 0, 4, 15}, {ViewKey::Right, false, 1, 15, 2, 0}, {ViewKey::Up, false, 0, 3, 0, 0},
        {ViewKey::Down, false, 1, 3, 2, 3},  {ViewKey::Home, false, 4, 9, 4, 0},   {ViewKey::Home, true, 4, 9, 0, 0},
        {ViewKey::End, false, 4, 9, 4, 15},  {ViewKey::End, true, 0, 0, 6, 4},     {ViewKey::PageUp, false, 6, 1, 0, 0},
    };
    for (const auto& c : cases) {
        TestEditor each(true, 640, 16 * 10);
        each.setBytes(std::string(100, 'a'));
        each.ed.view.lastScrollLength = 100;
        each.ed.view.caretRow = each.ed.view.previousCaretRow = c.fromRow;
        each.ed.view.caretColumn = each.ed.view.previousCaretColumn = c.fromColumn;
        // Starts on the second digit of a byte, to show that each of these keys returns to the
        // first.
        each.ed.view.nibble = 1;
        viewKeyDown(each.ed, c.key, c.ctrl, false);
        EXPECT_EQ(each.ed.view.caretRow, c.wantRow) << int(c.key);
        EXPECT_EQ(each.ed.view.caretColumn, c.wantColumn) << int(c.key);
        EXPECT_EQ(each.ed.view.nibble, 0);
    }
}

// Each step moves the selection's end by one, from 0x10 to 0x13. Left without Shift drops the
// selection and also moves, so the caret lands on 0x12 and not on either end.
TEST_F(InputFixture, ShiftRightThreeTimesSelectsThenLeftCollapses)
{
    rows(4);
    v.caretRow = v.previousCaretRow = 1;
    for (int i = 0; i < 3; ++i)
        viewKeyDown(t.ed, ViewKey::Right, false, true);
    EXPECT_EQ(v.selectionStart, 0x10);
    EXPECT_EQ(v.selectionEnd, 0x13);
    viewKeyDown(t.ed, ViewKey::Left, false, false);
    EXPECT_FALSE(v.hasSelection());
    EXPECT_EQ(v.caretOffset(), 0x12);
    EXPECT_EQ(t.surface.paints.back(), repaint::Collapse);
}

TEST_F(InputFixture, TabSwitchesThePaneAndTypingFollows)
{
    rows(2);
    v.caretColumn = v.previousCaretColumn = 3;
    viewKeyDown(t.ed, ViewKey::Tab, false, false);
    EXPECT_EQ(v.pane, 1);
    EXPECT_EQ(v.caretColumn, 3);
    viewCharacter(t.ed, 'Z');
    EXPECT_EQ(t.bytes()[3], 'Z');
    viewKeyDown(t.ed, ViewKey::Tab, false, false);
    EXPECT_EQ(v.pane, 0);
}

// Enter is no hexadecimal digit, so the first call changes nothing. In the character pane it
// overwrites one byte with 0x0D, and the size stays 32.
TEST_F(InputFixture, EnterTypesCarriageReturnOnlyInTheCharacterPane)
{
    rows(2);
    viewCharacter(t.ed, '\r');
    EXPECT_EQ(t.bytes(), std::vector<std::uint8_t>(32, 'a'));
    v.pane = PaneCharacter;
    viewCharacter(t.ed, '\r');
    EXPECT_EQ(t.bytes()[0], 0x0D);
    EXPECT_EQ(t.bytes().size(), 32u);
}

TEST_F(InputFixture, HexPaneTakesOnlyHexDigits)
{
    rows(2);
    // None of these may use up a digit position, or the F and 3 that follow would not meet in byte
    // 0. After the second digit the caret moves on, so b and C go to byte 1.
    for (unsigned c : {unsigned('g'), unsigned(' '), 9u, 8u})
        viewCharacter(t.ed, c);
    EXPECT_EQ(t.bytes()[0], 'a');
    viewCharacter(t.ed, 'F');
    viewCharacter(t.ed, '3');
    EXPECT_EQ(t.bytes()[0], 0xF3);
    viewCharacter(t.ed, 'b');
    viewCharacter(t.ed, 'C');
    EXPECT_EQ(t.bytes()[1], 0xBC);
}

TEST_F(InputFixture, CommittedTextIsTypedAsItsCp932Bytes)
{
    rows(2);
    v.pane = PaneCharacter;
    viewTypeText(t.ed, u"あA");
    EXPECT_EQ(t.bytes()[0], 0x82);
    EXPECT_EQ(t.bytes()[1], 0xA0);
    EXPECT_EQ(t.bytes()[2], 'A');
}

// Text is converted one character at a time, and one that the current code cannot hold is skipped
// with a beep while the rest is still typed. The hexadecimal pane and a prohibited document stay
// silent. An undo record stands for one character, whatever its number of bytes, or for one
// hexadecimal digit.
TEST(TypedText, GoesByCharactersAndTypesNoStandInForOnesTheCodePageLacks)
{
    using Bytes = std::vector<std::uint8_t>;
    // The first case matters because the katakana is 0x83 0x41 in code page 932, and 0x41 is the
    // letter A: taken byte by byte, it would pass as a digit.
    struct Case {
        const char* name;
        int pane;
        std::int32_t mode;
        bool prohibited;
        std::u16string text;
        Bytes want; // the first bytes of "aaaa" afterwards
        int beeps;
        std::int32_t steps; // undo records
    } cases[] = {
        {"hex pane ignores both bytes of a two-byte character", 0, CharCodeShiftJis, false, u"アF3", {0xF3, 'a'}, 0, 2},
        {"hex pane ignores a character outside the code page", 0, CharCodeShiftJis, false, u"\u00E9", {'a', 'a'}, 0, 0},
        {"outside the code page beeps", 1, CharCodeShiftJis, false, u"\u00E9x", {'x', 'a'}, 1, 1},
        {"outside the basic plane beeps", 1, CharCodeShiftJis, false, u"\U0001F600", {'a', 'a'}, 1, 0},
        {"unicode mode types the units", 1, CharCodeUnicode, false, u"\u00E9", {0xE9, 0x00, 'a'}, 0, 1},
        {"unicode mode types a pair in one step",
         1,
         CharCodeUnicode,
         false,
         u"\U0001F600",
         {0x3D, 0xD8, 0x00, 0xDE},
         0,
         1},
        {"unicode mode keeps the code page's characters", 1, CharCodeUnicode, false, u"ア", {0xA2, 0x30, 'a'}, 0, 1},
        {"edit-prohibited is silent", 1, CharCodeShiftJis, true, u"\u00E9", {'a', 'a'}, 0, 0},
        {"UTF-8 three bytes", 1, CharCodeUtf8, false, u"日", {0xE6, 0x97, 0xA5, 'a'}, 0, 1},
        {"UTF-8 two bytes after a letter", 1, CharCodeUtf8, false, u"aé", {'a', 0xC3, 0xA9, 'a'}, 0, 2},
        {"UTF-8 a surrogate pair is one character",
         1,
         CharCodeUtf8,
         false,
         u"\U0001F600",
         {0xF0, 0x9F, 0x98, 0x80},
         0,
         1},
        {"UTF-8 an input method's text, character by character",
         1,
         CharCodeUtf8,
         false,
         u"あ\r",
         {0xE3, 0x81, 0x82, 0x0D},
         0,
         2},
        {"UTF-8 a lone surrogate beeps",
         1,
         CharCodeUtf8,
         false,
         std::u16string(1, char16_t(0xD800)),
         {'a', 'a', 'a', 'a'},
         1,
         0},
        {"EUC-JP pair", 1, CharCodeEucJp, false, u"あ", {0xA4, 0xA2, 'a', 'a'}, 0, 1},
        {"EUC-JP half-width katakana", 1, CharCodeEucJp, false, u"ｱ", {0x8E, 0xB1, 'a', 'a'}, 0, 1},
        {"EUC-JP JIS X 0212", 1, CharCodeEucJp, false, u"丂", {0x8F, 0xB0, 0xA1, 'a'}, 0, 1},
        {"EUC-JP cannot hold it: a beep and nothing recorded",
         1,
         CharCodeEucJp,
         false,
         u"한x",
         {'x', 'a', 'a', 'a'},
         1,
         1},
        {"EUC-JP has nothing outside the basic plane",
         1,
         CharCodeEucJp,
         false,
         u"\U0001F600",
         {'a', 'a', 'a', 'a'},
         1,
         0},
        {"UTF-8 hex pane takes digits only", 0, CharCodeUtf8, false, u"日F3", {0xF3, 'a', 'a', 'a'}, 0, 2},
        {"EUC-JP edit-prohibited is silent", 1, CharCodeEucJp, true, u"한日", {'a', 'a', 'a', 'a'}, 0, 0},
    };
    for (const auto& c : cases) {
        TestEditor t;
        t.setBytes("aaaa");
        t.ed.view.pane = Pane(c.pane);
        t.ed.view.charCodeMode = c.mode;
        t.ed.doc.editProhibited = c.prohibited;
        viewTypeText(t.ed, c.text);
        const Bytes got = t.bytes();
        // Only as many bytes as the case lists are compared; the longest cases list all four.
        EXPECT_EQ(Bytes(got.begin(), got.begin() + std::ptrdiff_t(c.want.size())), c.want) << c.name;
        EXPECT_EQ(got.size(), 4u) << c.name; // overwrite mode
        EXPECT_EQ(t.prompts.beeps, c.beeps) << c.name;
        EXPECT_EQ(t.ed.journal.undo.count, c.steps) << c.name;
        // A refused character must not mark the document as modified, so the flag goes with the
        // number of undo records.
        EXPECT_EQ(t.ed.doc.isModified(), c.steps > 0) << c.name;
    }
}

TEST_F(InputFixture, EditProhibitedIgnoresTypingButMoves)
{
    rows(2);
    t.ed.doc.editProhibited = true;
    v.pane = PaneCharacter;
    viewCharacter(t.ed, 'x');
    EXPECT_EQ(t.bytes()[0], 'a');
    viewKeyDown(t.ed, ViewKey::Right, false, true);
    EXPECT_EQ(v.selectionEnd, 1);
}

TEST_F(InputFixture, InsertSwitchesModeAndRemakesTheCaret)
{
    rows(2);
    viewKeyDown(t.ed, ViewKey::Insert, false, false);
    EXPECT_TRUE(v.insertMode);
    EXPECT_EQ(t.surface.caretsCreated, 1);
    EXPECT_EQ(t.shell.statusModeUpdates, 1);
}

// The cases run on one view, each starting where the one before stopped: 0, 1, 17, 92, 76, 76, 0.
// A page is 16 rows, and track positions outside the range are clamped to 0 or 92.
TEST_F(InputFixture, ScrollBarsMoveTheViewNotTheCaret)
{
    rows(100); // the last top row 100 - 10 + 2 = 92
    struct Case {
        ScrollAction action;
        int track, want;
    } cases[] = {
        {ScrollAction::LineForward, 0, 1}, {ScrollAction::PageForward, 0, 17}, {ScrollAction::Track, 70000, 92},
        {ScrollAction::PageBack, 0, 76},   {ScrollAction::Other, 0, 76},       {ScrollAction::Track, -5, 0},
    };
    for (const auto& c : cases) {
        viewVerticalScroll(t.ed, c.action, c.track);
        EXPECT_EQ(v.topRow, c.want);
    }
    EXPECT_EQ(v.caretOffset(), 0);
}

// Left cannot move the caret from offset 0, but the key still scrolls back to it. Since the view
// jumps from row 50 to row 0, everything is repainted.
TEST_F(InputFixture, CaretScrolledAwayHidesAndAnyKeyBringsItBack)
{
    rows(100);
    viewVerticalScroll(t.ed, ScrollAction::Track, 50);
    EXPECT_FALSE(v.caretVisible);
    viewKeyDown(t.ed, ViewKey::Left, false, false); // Left at offset 0
    EXPECT_TRUE(v.caretVisible);
    EXPECT_EQ(v.topRow, 0);
    EXPECT_EQ(t.surface.paints.back(), repaint::Whole);
}

// Losing the focus destroys the system caret but leaves caretVisible true, so that flag does not
// tell whether the view has the focus.
TEST_F(InputFixture, FocusSwitchesAcceleratorsAndTheCaret)
{
    rows(2);
    v.viewFocused = false;
    viewFocusGained(t.ed, false);
    EXPECT_EQ(v.currentAccelerators, kViewAccelerators);
    EXPECT_TRUE(v.viewFocused);
    EXPECT_EQ(t.surface.caretsCreated, 1);
    viewFocusLost(t.ed);
    EXPECT_EQ(v.currentAccelerators, kOtherAccelerators);
    EXPECT_FALSE(v.viewFocused);
    EXPECT_TRUE(v.caretVisible);
    EXPECT_EQ(t.surface.calls.back(), "destroyCaret");
}

// With 20 visible rows the last top row is 30 - 20 + 2 = 12, so the old value 22 would leave empty
// space below the end.
TEST_F(InputFixture, SizeChangeClampsTheTopRow)
{
    rows(30);
    v.topRow = 22;
    viewSizeChanged(t.ed, 640, 16 * 20); // the last top row becomes 12
    EXPECT_EQ(v.topRow, 12);
    EXPECT_EQ(t.surface.paints.back(), repaint::Whole);
    EXPECT_EQ(t.surface.vertical.page, 20);
}

} // namespace
} // namespace kx
