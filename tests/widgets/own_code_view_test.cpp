// The view's pixels in UTF-8 and EUC-JP: each character is drawn at its
// first byte's cell exactly as the same character is drawn from Shift-JIS
// bytes at that cell, and the cells of its further bytes stay blank, also
// across a row's edge.

#include "editor/qt/kx_edit.h"

#include "fakes/test_editor.h"
#include "widgets/event_wait.h"

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kx {
namespace {

using test::settle;

struct OwnCodeView : ::testing::Test {
    test::TestEditor t{false};
    QWidget top;
    KXEdit* view = nullptr;

    OwnCodeView()
    {
        auto* layout = new QVBoxLayout(&top);
        view = new KXEdit(t.ed, &top);
        layout->addWidget(view, 1);
        top.resize(760, 300);
        top.show();
        settle();
    }
    // The character cells of screen rows 1 and 2 (columns 60 ... 77) with the
    // document's bytes shown in a mode.
    QImage characterCells(const std::string& bytes, std::int32_t mode)
    {
        t.setBytes(bytes);
        t.ed.view.charCodeMode = mode;
        t.ed.surface->invalidate();
        settle();
        view->viewport()->repaint();
        const auto& x = t.ed.metrics.columnX;
        const int h = t.ed.metrics.lineHeight;
        return view->backingImage().copy(x[60], h, x[78] - x[60], 2 * h);
    }
    // Whether a cell of that picture (column j, screen row k) is all white.
    bool blank(const QImage& cells, int column, int screenRow) const
    {
        const auto& x = t.ed.metrics.columnX;
        const int h = t.ed.metrics.lineHeight;
        for (int py = (screenRow - 1) * h; py < screenRow * h; ++py)
            for (int px = x[std::size_t(column)] - x[60]; px < x[std::size_t(column) + 1] - x[60]; ++px)
                if (cells.pixelColor(px, py) != QColor(255, 255, 255))
                    return false;
        return true;
    }
};

TEST_F(OwnCodeView, Utf8CharactersAcrossTheRowEdgeAreDrawnWholeAtTheirStart)
{
    // 日 in cells 12-14, 本 from cell 15 into row 1's cells 0 and 1, 語 in
    // row 1's cells 2-4.
    const QImage utf8 = characterCells(
        "0123456789ab"
        "\xE6\x97\xA5"
        "\xE6\x9C\xAC"
        "\xE8\xAA\x9E"
        "cd",
        CharCodeUtf8);
    // The same characters from Shift-JIS bytes in the same cells, spaces
    // where UTF-8 has further bytes; 本's second byte shows in the overflow cell.
    const QImage shiftJis = characterCells(
        "0123456789ab"
        "\x93\xFA"
        " "
        "\x96\x7B"
        " "
        "\x8C\xEA"
        " "
        "cd",
        CharCodeShiftJis);
    ASSERT_FALSE(utf8.isNull());
    EXPECT_TRUE(utf8 == shiftJis);
    EXPECT_FALSE(blank(utf8, 72, 1)); // 日 is drawn
    EXPECT_FALSE(blank(utf8, 75, 1)); // 本 at cell 15 ...
    EXPECT_FALSE(blank(utf8, 76, 1)); // ... reaches the overflow cell
    EXPECT_TRUE(blank(utf8, 74, 1));  // 日's third byte
    EXPECT_TRUE(blank(utf8, 60, 2));  // 本's bytes in row 1
    EXPECT_TRUE(blank(utf8, 61, 2));
    EXPECT_FALSE(blank(utf8, 62, 2)); // 語
    EXPECT_TRUE(blank(utf8, 64, 2));
    EXPECT_FALSE(blank(utf8, 65, 2)); // c
}

TEST_F(OwnCodeView, EucJpHalfWidthKatakanaTakeOneCellAndLeaveOneBlank)
{
    const QImage euc = characterCells(
        "\x8E\xB1"
        "\x8E\xB2"
        "\xA4\xA2",
        CharCodeEucJp);
    const QImage shiftJis = characterCells("\xB1 \xB2 \x82\xA0", CharCodeShiftJis);
    ASSERT_FALSE(euc.isNull());
    EXPECT_TRUE(euc == shiftJis);
    EXPECT_FALSE(blank(euc, 60, 1)); // ｱ
    EXPECT_TRUE(blank(euc, 61, 1));
    EXPECT_FALSE(blank(euc, 62, 1)); // ｲ
    EXPECT_TRUE(blank(euc, 63, 1));
    EXPECT_FALSE(blank(euc, 65, 1)); // the right half of あ
}

} // namespace
} // namespace kx
