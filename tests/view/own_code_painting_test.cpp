// Painting UTF-8 and EUC-JP rows: runs carry the characters of their cells,
// a character cut by a selection edge is drawn from its first cell in both
// runs, and rows below the end draw none of the characters above them.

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

struct OwnCodePaint : ::testing::Test {
    TestEditor t{true, 640, 16 * 6};
    OwnCodePaint() { t.ed.metrics.fontReady = true; }
    std::vector<RecordedRun> paintRow(int screenRow)
    {
        RecordingCanvas c(t.ed.metrics);
        paintView(t.ed, c);
        return c.onRow(screenRow);
    }
};

// The run whose clip begins at a column.
RecordedRun clippedFrom(const std::vector<RecordedRun>& row, int a)
{
    for (const RecordedRun& r : row)
        if (r.a == a)
            return r;
    ADD_FAILURE() << "no run from column " << a;
    return {};
}

// The character a run draws at a column, 0 where it draws the byte.
char32_t glyphAt(const RecordedRun& r, int column)
{
    return r.glyphs.empty() ? 0 : r.glyphs[std::size_t(column - r.s)];
}

TEST_F(OwnCodePaint, RunsCarryTheCharactersOfTheirCells)
{
    t.ed.view.charCodeMode = CharCodeEucJp;
    t.setBytes(
        "\x8E\xB1"
        "a"
        "\xA4\xA2");
    const auto row = paintRow(1);
    ASSERT_EQ(row.size(), 2u); // offset field and the body
    const RecordedRun& body = row[1];
    EXPECT_EQ(glyphAt(body, 60), U'ｱ');
    EXPECT_EQ(glyphAt(body, 61), 0U);
    EXPECT_EQ(body.text[std::size_t(62 - body.s)], 'a');
    EXPECT_EQ(glyphAt(body, 63), U'あ');
    EXPECT_EQ(glyphAt(body, 64), 0U);
    // The specified codes draw bytes only.
    t.ed.view.charCodeMode = CharCodeShiftJis;
    EXPECT_TRUE(paintRow(1)[1].glyphs.empty());
}

TEST_F(OwnCodePaint, ACharacterCutBySelectionEdgesIsDrawnFromItsFirstCell)
{
    t.ed.view.charCodeMode = CharCodeUtf8;
    t.setBytes("ab日cdefghijklmn"); // 日 in cells 2-4
    for (int start : {3, 4}) {
        t.ed.view.selectionStart = start;
        t.ed.view.selectionEnd = 8;
        const RecordedRun selected = clippedFrom(paintRow(1), 60 + start);
        EXPECT_TRUE(selected.bg == colour::Navy);
        EXPECT_EQ(selected.s, 62) << start; // back to 日's cell, however far
        EXPECT_EQ(glyphAt(selected, 62), U'日');
    }
    // Ending inside it: the cells after the selection start at its first cell too.
    t.ed.view.selectionStart = 0;
    t.ed.view.selectionEnd = 3;
    const RecordedRun after = clippedFrom(paintRow(1), 63);
    EXPECT_TRUE(after.bg == colour::White);
    EXPECT_EQ(after.s, 62);
    EXPECT_EQ(glyphAt(after, 62), U'日');
}

TEST_F(OwnCodePaint, AWideCharacterFromCell15ReachesTheOverflowRunOfAWholeSelectedRow)
{
    t.ed.view.charCodeMode = CharCodeUtf8;
    t.setBytes(std::string(15, 'a') + "本" + "xyz");
    t.ed.view.selectionStart = 0;
    t.ed.view.selectionEnd = 16;
    const RecordedRun overflow = paintRow(1).back();
    EXPECT_EQ(overflow.a, 76);
    EXPECT_EQ(overflow.s, 75);
    EXPECT_EQ(glyphAt(overflow, 75), U'本');
    EXPECT_TRUE(overflow.bg == colour::White);
}

// A byte changed in row 1 can break a character begun in row 0 (here 😀
// from cell 15 reaching cell 2 of row 1): the edit's repaint starts early
// enough to draw row 0 again.
TEST_F(OwnCodePaint, AnEditRepaintsTheRowWhereAnAffectedCharacterBegins)
{
    t.setBytes(std::string(15, 'a') + "😀" + std::string(20, 'b'));
    ViewState& v = t.ed.view;
    v.charCodeMode = CharCodeUtf8;
    const struct {
        repaint::Kind kind;
        std::int32_t caret, previous, selectionStart;
        std::int32_t from;
    } cases[] = {
        {repaint::TypedOverwrite, 18, 0, 0, 11}, // a digit typed over offset 18, the caret still there
        {repaint::TypedInsert, 22, 0, 0, 15},    // four bytes typed at 18
        {repaint::DeleteKey, 18, 0, 0, 11},          {repaint::BackspaceKey, 18, 0, 0, 11},
        {repaint::FromPreviousCaret, 22, 18, 0, 15}, {repaint::FromSelection, 22, 0, 18, 15},
        {repaint::DeletedSelection, 18, 0, 18, 15},
    };
    for (const auto& c : cases) {
        v.setCaretOffset(c.caret);
        v.previousCaretRow = c.previous / 16, v.previousCaretColumn = c.previous % 16;
        v.selectionStart = c.selectionStart;
        v.selectionEnd = c.selectionStart + 1;
        const KindPaint k = paintForKind(t.ed, c.kind);
        EXPECT_EQ(k.from, c.from) << "kind " << int(c.kind);
        EXPECT_LE(rowOf(k.from), 0) << "kind " << int(c.kind);
    }
    // The code page's modes keep their ranges.
    v.charCodeMode = CharCodeShiftJis;
    v.setCaretOffset(18);
    EXPECT_EQ(paintForKind(t.ed, repaint::TypedOverwrite).from, 16);
}

TEST_F(OwnCodePaint, RowsBelowTheEndDrawNoCharacterOfTheRowsAbove)
{
    t.ed.view.charCodeMode = CharCodeUtf8;
    t.setBytes("日本語");
    RecordingCanvas c(t.ed.metrics);
    paintView(t.ed, c);
    for (int k = 2; k <= 5; ++k)
        for (const RecordedRun& r : c.onRow(k))
            for (char32_t g : r.glyphs)
                EXPECT_EQ(g, 0U) << "screen row " << k;
    paintRange(t.ed, c, RangeMode::RowsFrom, 0, 0);
    for (int k = 2; k <= 5; ++k)
        for (const RecordedRun& r : c.onRow(k))
            for (char32_t g : r.glyphs)
                EXPECT_EQ(g, 0U) << "screen row " << k;
}

} // namespace
} // namespace kx
