/*
 * Checks which text runs the painter draws, where they are clipped and in which colours, for whole
 * paints and for the smaller ranges that repaint kinds choose. paintForKind turns a kind and the
 * caret, previous caret and selection into a range, and paintKind draws it on a canvas that
 * records runs in order. Screen row 0 is the header, so with top row 0 file row r is on screen row
 * r + 1. In a row the offset field takes columns 0 to 9, the hex cell c starts at 11 + 3c and the
 * character cell c at 60 + c.
 */
#include "fakes/recording_canvas.h"
#include "fakes/test_editor.h"
#include "view/caret_selection.h"
#include "view/view_painter.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::RecordedRun;
using test::RecordingCanvas;
using test::TestEditor;

// The clip covers columns a up to but not including b, while the text runs from s to e, both
// included. Text may reach beyond its clip, so that a character cut by an edge can be drawn whole
// and only its visible part shown.
struct Span {
    int a, b, s, e;
    Colour fg, bg;
};

void expectRuns(const std::vector<RecordedRun>& got, const std::vector<Span>& want)
{
    // A wrong count ends this function at once, which keeps the loop from indexing past the
    // shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& g = got[i];
        const auto& w = want[i];
        EXPECT_EQ(g.a, w.a) << "run " << i;
        EXPECT_EQ(g.b, w.b) << "run " << i;
        EXPECT_EQ(g.s, w.s) << "run " << i;
        EXPECT_EQ(g.e, w.e) << "run " << i;
        EXPECT_TRUE(g.fg == w.fg && g.bg == w.bg) << "colours of run " << i;
    }
}

constexpr Colour W = colour::White, B = colour::Black, N = colour::Navy, G = colour::Grey, M = colour::Maroon;

// A view on the 8 x 16 grid with a font in place, 20 rows high.
struct PaintFixture : ::testing::Test {
    TestEditor t{true, 640, 16 * 20};
    PaintFixture() { t.ed.metrics.fontReady = true; }
    // A new canvas for each call means that the runs returned come from this one kind.
    RecordingCanvas paintWith(int kind)
    {
        RecordingCanvas c(t.ed.metrics);
        paintKind(t.ed, c, repaint::Kind(kind));
        return c;
    }
    // The end is exclusive: 2 to 5 selects offsets 2, 3 and 4. The caret and the anchor are left
    // alone.
    void select(int start, int end)
    {
        t.ed.view.selectionStart = start;
        t.ed.view.selectionEnd = end;
    }
};

// Cell 2 is marked at hex columns 17 and 18 (11 + 3 * 2) and at character column 62. The grey
// pieces leave these gaps, and the maroon marks are drawn into them afterwards.
TEST_F(PaintFixture, HeaderRunsAroundTheCaretColumn)
{
    t.setBytes(std::string(64, 'a'));
    t.ed.view.caretColumn = 2;
    RecordingCanvas c(t.ed.metrics);
    paintView(t.ed, c);
    expectRuns(c.onRow(0), {{10, 17, 10, 16, W, G},
                            {19, 62, 18, 61, W, G},
                            {63, 77, 62, 76, W, G},
                            {17, 19, 17, 18, W, M},
                            {62, 63, 61, 62, W, M}});
    // The caret address: ten characters at the font's own advances, maroon on white.
    const auto& address = c.runs[5];
    EXPECT_TRUE(address.natural);
    EXPECT_EQ(address.text, " 00000002 ");
    EXPECT_TRUE(address.fg == M && address.bg == W);
}

TEST_F(PaintFixture, FullPaintDrawsOffsetsRowsAndBlankRows)
{
    t.setBytes(std::string(32, 'a')); // rows 0, 1 with data, 2 the end row, then blank
    t.ed.view.caretRow = 1;
    RecordingCanvas c(t.ed.metrics);
    paintView(t.ed, c);
    // Screen row 1 is file row 0 and has a grey offset; the caret's row below it has a maroon one.
    // The end row has an offset though it holds no bytes, and rows after it are one blank run over
    // the full width.
    expectRuns(c.onRow(1), {{0, 10, 0, 9, W, G}, {10, 78, 10, 77, B, W}});
    expectRuns(c.onRow(2), {{0, 10, 0, 9, W, M}, {10, 78, 10, 77, B, W}});
    expectRuns(c.onRow(3), {{0, 10, 0, 9, W, G}, {10, 78, 10, 77, B, W}});
    expectRuns(c.onRow(4), {{0, 78, 0, 77, B, W}});
    EXPECT_EQ(c.onRow(2)[0].text, " 00000010 ");
    EXPECT_EQ(c.onRow(20).size(), 0u); // 20 rows exactly: no partly visible one
}

TEST_F(PaintFixture, PartlyVisibleBottomRowIsDrawn)
{
    // Five pixels beyond 20 full rows bring a further row partly into view, and it gets both its
    // offset field and its body.
    t.ed.view.clientHeight = 16 * 20 + 5;
    t.setBytes(std::string(16 * 40, 'a'));
    RecordingCanvas c(t.ed.metrics);
    paintView(t.ed, c);
    EXPECT_EQ(c.onRow(20).size(), 2u);
}

TEST_F(PaintFixture, NoFontNoPainting)
{
    t.ed.metrics.fontReady = false;
    // These kinds cover a whole paint, the header alone, rows between two offsets and rows from an
    // offset, so none of the ways to paint gets past the missing font.
    for (int kind : {0, 10, 12, 13, 14}) {
        RecordingCanvas c(t.ed.metrics);
        paintKind(t.ed, c, repaint::Kind(kind));
        EXPECT_TRUE(c.runs.empty()) << kind;
    }
}

// The start lies a little before the change: kind 0 begins at p - 2 = 0x33, kind 4 at q - 1 = 0x20
// and kind 5 at the selection start less one, 0x3F. A change in the first cells of a row thereby
// takes in the row above as well.
TEST_F(PaintFixture, KindsChooseTheirRange)
{
    t.setBytes(std::string(16 * 10, 'a'));
    ViewState& v = t.ed.view;
    v.caretRow = 3, v.caretColumn = 5;                 // p = 0x35
    v.previousCaretRow = 2, v.previousCaretColumn = 1; // q = 0x21
    v.selectionStart = 0x40, v.selectionEnd = 0x50;
    v.collapsedSelectionStart = 0x18;
    struct Want {
        int kind;
        int what;
        RangeMode mode;
        int from, to;
    } cases[] = {
        {0, KindPaint::Range, RangeMode::RowsFrom, 0x33, 0},
        {1, KindPaint::Range, RangeMode::RowsFrom, 0x33, 0},
        {4, KindPaint::Range, RangeMode::RowsFrom, 0x20, 0},
        {5, KindPaint::Range, RangeMode::RowsFrom, 0x3F, 0},
        {6, KindPaint::Range, RangeMode::RowsFrom, 0x33, 0},
        {7, KindPaint::Range, RangeMode::RowsFrom, 0x33, 0},
        {8, KindPaint::Range, RangeMode::RowsFrom, 0x3F, 0},
        {10, KindPaint::Whole, RangeMode::RowsFrom, 0, 0},
        {11, KindPaint::Whole, RangeMode::RowsFrom, 0, 0},
        {12, KindPaint::Range, RangeMode::HeaderOnly, 0, 0},
        {13, KindPaint::Range, RangeMode::RowsBetween, 0x21, 0x35},
        {14, KindPaint::Range, RangeMode::RowsFrom, 0x18, 0},
        {16, KindPaint::None, RangeMode::RowsFrom, 0, 0},
    };
    for (const auto& c : cases) {
        const KindPaint got = paintForKind(t.ed, repaint::Kind(c.kind));
        EXPECT_EQ(int(got.what), c.what) << "kind " << c.kind;
        // The mode and offsets in the table are fillers for whole and empty paints, and the end
        // offset counts only for rows between two offsets.
        if (got.what != KindPaint::Range)
            continue;
        EXPECT_EQ(got.mode, c.mode) << "kind " << c.kind;
        EXPECT_EQ(got.from, c.from) << "kind " << c.kind;
        if (c.mode == RangeMode::RowsBetween) {
            EXPECT_EQ(got.to, c.to) << "kind " << c.kind;
        }
    }
    // Near the start the range does not go below 0; kind 11 paints only when the caret moved.
    v.caretRow = 0, v.caretColumn = 1;
    // Offset 1 less 2 would be -1, which is held at 0.
    EXPECT_EQ(paintForKind(t.ed, repaint::TypedOverwrite).from, 0);
    v.previousCaretRow = 0, v.previousCaretColumn = 1;
    EXPECT_EQ(int(paintForKind(t.ed, repaint::WholeKeepCaret).what), int(KindPaint::None));
}

// The old marks at columns 11 and 60 go back to grey before the new ones at 14 and 61 are drawn in
// maroon. With no selection the bytes look the same, so no row is touched.
TEST_F(PaintFixture, CaretMoveWithoutSelectionDrawsNoRowBody)
{
    t.setBytes(std::string(64, 'a'));
    t.ed.view.previousCaretColumn = 0;
    t.ed.view.caretColumn = 1;
    RecordingCanvas c = paintWith(repaint::CollapsedEmpty);
    for (const auto& r : c.runs)
        EXPECT_EQ(r.row, 0);
    expectRuns(c.onRow(0),
               {{11, 13, 11, 12, W, G}, {60, 61, 59, 60, W, G}, {14, 16, 14, 15, W, M}, {61, 62, 60, 61, W, M}});
}

TEST_F(PaintFixture, RowChangeRedrawsBothOffsetFields)
{
    t.setBytes(std::string(16 * 10, 'a'));
    t.ed.view.previousCaretRow = 5;
    t.ed.view.caretRow = 6;
    RecordingCanvas c = paintWith(repaint::CollapsedEmpty);
    // The old row 5 loses its maroon offset and the new row 6 gains it; neither row's body is
    // drawn.
    expectRuns(c.onRow(6), {{0, 10, 0, 9, W, G}});
    expectRuns(c.onRow(7), {{0, 10, 0, 9, W, M}});
    EXPECT_EQ(c.onRow(7)[0].text, " 00000060 ");
}

TEST_F(PaintFixture, ExtendingBetweenRowsThreeAndFourRepaintsOnlyThose)
{
    t.setBytes(std::string(16 * 10, 'a'));
    ViewState& v = t.ed.view;
    v.previousCaretRow = 3, v.previousCaretColumn = 2;
    v.caretRow = 4, v.caretColumn = 2;
    select(0x32, 0x42);
    RecordingCanvas c = paintWith(repaint::Extend);
    for (int k = 1; k < 20; ++k) {
        // File rows 3 and 4 are screen rows 4 and 5. A run that ends beyond column 10 is part of a
        // body, as the offset field stops there.
        const bool body = k == 4 || k == 5;
        bool hasBody = false;
        for (const auto& r : c.onRow(k))
            hasBody = hasBody || r.b > 10;
        EXPECT_EQ(hasBody, body) << "screen row " << k;
    }
}

// In the first row hex cells 3 to 15 give columns 20 to 57 and the characters 63 to 75. The clips
// meet without overlapping, but the texts do overlap: the white run clipped to 58 to 62 has text
// from 57 to 63, so a character across an edge can be drawn from both sides.
TEST_F(PaintFixture, SelectionRunsFrom0x13To0x25)
{
    t.setBytes(std::string(0x40, 'a'));
    select(0x13, 0x25);
    RecordingCanvas c(t.ed.metrics);
    paintView(t.ed, c);
    // Row 0x10: f = 3, g = 16.
    std::vector<RecordedRun> row10 = c.onRow(2);
    row10.erase(row10.begin()); // the offset field
    expectRuns(row10, {{11, 20, 11, 19, B, W},
                       {20, 58, 20, 57, W, N},
                       {58, 63, 57, 63, B, W},
                       {63, 76, 62, 76, W, N},
                       {76, 78, 74, 77, B, W}});
    // Row 0x20: f = 0, g = 5; the space after cell 4 and column 10 stay white.
    std::vector<RecordedRun> row20 = c.onRow(3);
    row20.erase(row20.begin());
    expectRuns(row20, {{11, 25, 11, 24, W, N}, {25, 60, 24, 60, B, W}, {60, 65, 60, 65, W, N}, {65, 77, 64, 76, B, W}});
    // No run covers column 10 here, since the offset field ends before it and the selected run
    // starts at 11.
    EXPECT_EQ(c.lastCovering(3, 10), nullptr);
}

TEST_F(PaintFixture, TwoByteCharacterCutBySelectionEndIsDrawnWholeInBothRuns)
{
    // "あ" (82 A0) at offsets 4 and 5; the selection ends after its lead byte.
    std::string bytes(32, 'a');
    bytes[4] = char(0x82), bytes[5] = char(0xA0);
    t.setBytes(bytes);
    select(2, 5);
    RecordingCanvas c(t.ed.metrics);
    paintView(t.ed, c);
    const auto row = c.onRow(1);
    // After the offset field come the hex cells before, in and after the selection, so the
    // selected characters are run 4 and those after them run 5.
    const RecordedRun& selected = row[4];
    const RecordedRun& after = row[5];
    EXPECT_TRUE(selected.bg == N);
    EXPECT_EQ(selected.a, 62);
    EXPECT_EQ(selected.b, 65); // the lead byte's cell is the last navy one
    EXPECT_EQ(selected.e, 65); // ... but the text runs on to its trail byte
    EXPECT_EQ(selected.text.substr(selected.text.size() - 2), "\x82\xA0");
    EXPECT_TRUE(after.bg == W);
    EXPECT_EQ(after.a, 65);
    EXPECT_EQ(after.s, 64); // starts at the lead byte, clipped to the trail's cell
    EXPECT_EQ(after.text.substr(0, 2), "\x82\xA0");
}

// The text of a selected run starts one cell before the selection, and one more if that cell holds
// a trail byte. From 4 it steps back to the lead in cell 3; from 5 it meets the trail in cell 4
// and goes on to cell 3. Both give column 63.
TEST_F(PaintFixture, TwoByteCharacterCutBySelectionStartStartsOnItsLead)
{
    std::string bytes(32, 'a');
    bytes[3] = char(0x82), bytes[4] = char(0xA0), bytes[5] = char(0x82), bytes[6] = char(0xA2);
    t.setBytes(bytes);
    // Starting on a trail byte: the selected run starts at its lead (cell 3).
    select(4, 8);
    RecordingCanvas onTrail(t.ed.metrics);
    paintView(t.ed, onTrail);
    EXPECT_EQ(onTrail.onRow(1)[4].s, 63);
    // Starting on a lead byte (cell 5) after a trail: back over the whole character before.
    select(5, 8);
    RecordingCanvas onLead(t.ed.metrics);
    paintView(t.ed, onLead);
    EXPECT_EQ(onLead.onRow(1)[4].s, 63);
}

// The character begins in the last cell, column 75, and its trail byte at offset 16 is shown in
// column 76 of the same row. That byte is outside the selection, so its half is not navy although
// the row is selected to its end.
TEST_F(PaintFixture, OverflowCellOfAWholeSelectedRowStaysBlackOnWhite)
{
    std::string bytes(40, 'a');
    bytes[15] = char(0x82), bytes[16] = char(0xA0);
    t.setBytes(bytes);
    select(0, 16);
    RecordingCanvas c(t.ed.metrics);
    paintView(t.ed, c);
    const std::vector<RecordedRun> row = c.onRow(1);
    ASSERT_FALSE(row.empty());
    const RecordedRun& overflow = row.back();
    EXPECT_EQ(overflow.a, 76);
    EXPECT_EQ(overflow.b, 78);
    EXPECT_EQ(overflow.s, 75); // the character from cell 15, clipped to its right half
    EXPECT_EQ(overflow.text, "\x82\xA0 ");
    EXPECT_TRUE(overflow.fg == B && overflow.bg == W);
}

TEST_F(PaintFixture, MemoryAddressKindIsNavy)
{
    t.setBytes(std::string(0x20, 'a'));
    t.ed.flags.set(status::ShowMemoryAddress, true);
    // With no sections there is no address to show, so question marks fill the eight digits. The
    // field keeps its width of ten characters.
    t.ed.doc.sectionMap.sectionCount = 0;
    RecordingCanvas c(t.ed.metrics);
    paintCaretAddress(t.ed, c);
    ASSERT_EQ(c.runs.size(), 1u);
    EXPECT_EQ(c.runs[0].text, " ???????? ");
    EXPECT_TRUE(c.runs[0].fg == N && c.runs[0].bg == W);
}

// Runs keep their absolute column numbers and the canvas does the shifting, whereas caretPosition
// subtracts the first column itself: the first hex digit at column 11 is seen at column 1, 8
// pixels in.
TEST_F(PaintFixture, HorizontalScrollShiftsEveryRun)
{
    t.setBytes(std::string(16, 'a'));
    t.ed.view.firstColumn = 10;
    RecordingCanvas c(t.ed.metrics, 10);
    paintView(t.ed, c);
    EXPECT_EQ(c.onRow(0)[0].a, 10); // same columns, seen from column 10
    EXPECT_EQ(caretPosition(t.ed).x, 8 * 1);
}

// In pane 0 the column is 11 + 3 * column + nibble, so column 2 with nibble 1 is 18. In pane 1 it
// is 60 + column and the nibble has no effect. The screen row is caretRow - topRow + 1 because of
// the header: row 5 with top row 2 gives 4 * 16 = 64. Insert mode narrows the caret to 2 pixels.
TEST(CaretGeometry, ShapeAndPlaceFollowModePaneAndNibble)
{
    struct Case {
        bool insert;
        int pane, nibble, column, row, top;
        int x, y, w;
    } cases[] = {
        {false, 0, 0, 0, 0, 0, 88, 16, 8},     {false, 0, 1, 2, 3, 0, 8 * 18, 64, 8},
        {true, 0, 0, 15, 5, 2, 8 * 56, 64, 2}, {true, 1, 0, 15, 1, 0, 8 * 75, 32, 2},
        {false, 1, 1, 0, 0, 0, 8 * 60, 16, 8},
    };
    for (const auto& c : cases) {
        TestEditor t;
        ViewState& v = t.ed.view;
        v.insertMode = c.insert, v.pane = Pane(c.pane), v.nibble = c.nibble;
        v.caretColumn = c.column, v.caretRow = c.row, v.topRow = c.top;
        EXPECT_EQ(caretPosition(t.ed).x, c.x);
        EXPECT_EQ(caretPosition(t.ed).y, c.y);
        EXPECT_EQ(caretShape(t.ed).width, c.w);
        EXPECT_EQ(caretShape(t.ed).height, 16);
    }
}

} // namespace
} // namespace kx
