/*
 * Drives a real view widget with made-up key, mouse and wheel events, then checks the editor
 * state, the document bytes and the painted pixels that result. Most tests share a fixture that
 * puts the view in a small window over a test editor; the later ones use the whole main window or
 * the font dialog. Events are sent directly and handled before the call returns, but focus
 * changes, layout and painting may need the event loop, so the tests let it turn before they look
 * at those.
 */
#include "editor/qt/kx_edit.h"

#include "editor/qt/view_font_dialog.h"
#include "view/qt/qt_view_font.h"

#include "editor/view_input.h"
#include "fakes/test_editor.h"
#include "shell/qt/main_window.h"
#include "shell/qt/status_bar.h"
#include "view/caret_selection.h"
#include "widgets/event_wait.h"

#include <QApplication>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStringListModel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace kx {
namespace {

using test::settle;

// A top-level window holding the view and a line edit to take the focus away.
struct ViewWindow : ::testing::Test {
    // Declared before the window, so it is destroyed after it: the view is a child of top and is
    // built on t.ed, which must still exist while the view goes away.
    test::TestEditor t{false};
    QWidget top;
    QLineEdit* other = nullptr;
    KXEdit* view = nullptr;

    ViewWindow()
    {
        // 640 bytes make 40 rows of 16, more than the window shows, so there is room to scroll.
        t.setBytes(std::string(16 * 40, 'a'));
        auto* layout = new QVBoxLayout(&top);
        other = new QLineEdit(&top);
        view = new KXEdit(t.ed, &top);
        layout->addWidget(other);
        layout->addWidget(view, 1);
        top.resize(760, 420);
        top.show();
        top.activateWindow();
        settle();
        // Focus is asked for after the window has been shown and activated, because a widget in an
        // inactive window does not receive it yet.
        view->setFocus();
        settle();
    }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        // The focus widget is looked up again for the release, since handling the press may have
        // moved the focus. Some widget must have the focus when this is called.
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
    void type(const QString& text)
    {
        // Key code 0 leaves the text as the only thing that says what was typed. One UTF-16 unit
        // is sent at a time, so this suits characters that need no surrogate pair.
        for (QChar c : text)
            key(0, Qt::NoModifier, QString(c));
    }
    // Left press (and release) at column j, screen row k of the view.
    void click(int column, int screenRow, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const auto& x = t.ed.metrics.columnX;
        // One pixel inside the cell keeps the point clear of its border. Screen row 0 is the
        // header, so document row r is at screen row r + 1.
        const QPointF at(x[std::size_t(column)] + 1, screenRow * t.ed.metrics.lineHeight + 1);
        const QPointF global = view->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, mods);
        QApplication::sendEvent(view->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, mods);
        QApplication::sendEvent(view->viewport(), &release);
    }
    QColor pixelAt(int column, int screenRow)
    {
        settle();
        // The repaint is forced so that the image read below shows the current state and not the
        // last one painted.
        view->viewport()->repaint();
        const auto& x = t.ed.metrics.columnX;
        // The top left corner of a cell is background: glyphs keep off it.
        return view->backingImage().pixelColor(x[std::size_t(column)], screenRow * t.ed.metrics.lineHeight);
    }
};

TEST_F(ViewWindow, TheViewHasTheFocusAndItsCaret)
{
    EXPECT_TRUE(t.ed.view.viewFocused);
    EXPECT_EQ(t.ed.view.currentAccelerators, kViewAccelerators);
    EXPECT_TRUE(view->caretDrawn());
    other->setFocus();
    settle();
    EXPECT_FALSE(t.ed.view.viewFocused);
    EXPECT_EQ(t.ed.view.currentAccelerators, kOtherAccelerators);
    EXPECT_FALSE(view->caretDrawn());
}

TEST_F(ViewWindow, FontHasExactHalfWidthCells)
{
    const auto& x = t.ed.metrics.columnX;
    const int cell = x[1];
    ASSERT_GT(cell, 0);
    // Each column is compared with a multiple of the first width, so rounding that built up across
    // the row would show at the far columns.
    for (int j = 0; j <= 78; ++j)
        EXPECT_EQ(x[std::size_t(j)], j * cell) << j;
    EXPECT_GT(t.ed.metrics.lineHeight, cell);
}

TEST_F(ViewWindow, HexDigitsTypedByKeysOverwriteBytes)
{
    // Two digits make a byte: 4 and f fill byte 0, then 7 fills the high half of byte 1. The caret
    // therefore stands on byte 1 with its second digit next.
    type(QStringLiteral("4f7"));
    EXPECT_EQ(t.bytes()[0], 0x4F);
    EXPECT_EQ(t.bytes()[1] >> 4, 0x7);
    EXPECT_EQ(t.ed.view.caretOffset(), 1);
    EXPECT_EQ(t.ed.view.nibble, 1);
}

TEST_F(ViewWindow, TabReachesTheViewAndSwitchesPanes)
{
    key(Qt::Key_Right);
    // Qt normally uses Tab to move the focus to the next widget. The view has to take the key
    // first, or the line edit would receive what is typed next.
    key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(t.ed.view.pane, 1);
    type(QStringLiteral("Hi"));
    EXPECT_EQ(t.bytes()[1], 'H');
    EXPECT_EQ(t.bytes()[2], 'i');
    key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(t.bytes()[3], 0x0D);
}

TEST_F(ViewWindow, AltKeysNeitherMoveNorType)
{
    key(Qt::Key_Tab);
    struct Case {
        int key;
        const char* text;
    } cases[] = {
        {Qt::Key_Q, "q"}, {Qt::Key_Return, "\r"}, {Qt::Key_Right, ""}, {Qt::Key_End, ""}, {Qt::Key_Backspace, "\b"}};
    // The keys carry the text they would have without Alt, so a view that looked at the text alone
    // would change the document here.
    for (const auto& c : cases) {
        key(c.key, Qt::AltModifier, QString::fromLatin1(c.text));
        EXPECT_EQ(t.ed.doc.length, 16 * 40) << c.key;
        EXPECT_EQ(t.bytes()[0], 'a') << c.key;
        EXPECT_EQ(t.ed.view.caretOffset(), 0) << c.key;
    }
    key(Qt::Key_Q, Qt::ShiftModifier, QStringLiteral("Q")); // without Alt the character is typed
    EXPECT_EQ(t.bytes()[0], 'Q');
}

TEST_F(ViewWindow, JapaneseTextIsTypedAsShiftJisBytes)
{
    key(Qt::Key_Tab);
    // One typed character becomes two bytes, and in overwrite mode it replaces two.
    type(QString::fromUtf8("あ"));
    EXPECT_EQ(t.bytes()[0], 0x82);
    EXPECT_EQ(t.bytes()[1], 0xA0);
}

TEST_F(ViewWindow, InsertDeleteAndBackspace)
{
    key(Qt::Key_Insert);
    EXPECT_TRUE(t.ed.view.insertMode);
    EXPECT_EQ(view->caretRect().width(), 2);
    // The two digits together insert one byte, giving 641. Backspace then removes that byte and
    // Delete removes the one at the caret, which leaves 639.
    type(QStringLiteral("12"));
    EXPECT_EQ(t.ed.doc.length, 16 * 40 + 1);
    EXPECT_EQ(t.bytes()[0], 0x12);
    key(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    key(Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    EXPECT_EQ(t.ed.doc.length, 16 * 40 - 1);
}

TEST_F(ViewWindow, ShiftArrowsSelectAndPaintNavy)
{
    // Shift goes down first, as on a real keyboard. The caret then moves 0, 1, 2 and down a row to
    // 0x12, and the selection ends before that byte.
    key(Qt::Key_Shift, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(t.ed.view.selectionStart, 0);
    EXPECT_EQ(t.ed.view.selectionEnd, 0x12);
    // Hex cell n starts at column 11 + 3n and is two digits and a space wide. Column 13 is thus
    // the space after cell 0, 14 starts cell 1 and 17 starts cell 2.
    EXPECT_EQ(pixelAt(13, 1), QColor(0, 0, 128)); // between selected cells 0 and 1 of row 0
    EXPECT_EQ(pixelAt(60 + 4, 1), QColor(0, 0, 128));
    EXPECT_EQ(pixelAt(14, 2), QColor(0, 0, 128));             // 0x11 is selected
    EXPECT_EQ(pixelAt(16, 2), QColor(255, 255, 255));         // ... the space after it is not
    EXPECT_EQ(pixelAt(11 + 3 * 2, 2), QColor(255, 255, 255)); // 0x12 is not
    EXPECT_EQ(pixelAt(60 + 2, 2), QColor(255, 255, 255));
    EXPECT_EQ(pixelAt(0, 2), QColor(128, 0, 0)); // the caret's row offset: maroon
    EXPECT_EQ(pixelAt(0, 1), QColor(128, 128, 128));
}

TEST_F(ViewWindow, PaintsTheSpecifiedColours)
{
    EXPECT_EQ(pixelAt(10, 0), QColor(128, 128, 128)); // header labels
    EXPECT_EQ(pixelAt(0, 2), QColor(128, 128, 128));  // offset field
    EXPECT_EQ(pixelAt(0, 1), QColor(128, 0, 0));      // the caret's row
    EXPECT_EQ(pixelAt(13, 2), QColor(255, 255, 255)); // row body
}

TEST_F(ViewWindow, FirstClickFocusesSecondMovesTheCaret)
{
    other->setFocus();
    settle();
    click(11 + 3 * 5, 3);
    settle();
    EXPECT_TRUE(t.ed.view.viewFocused);
    EXPECT_EQ(t.ed.view.caretOffset(), 0);
    click(11 + 3 * 5, 3);
    // Column 26 is hex cell 5 and screen row 3 is the document row at 0x20, which gives 0x25.
    EXPECT_EQ(t.ed.view.caretOffset(), 0x25);
    click(59, 2);
    EXPECT_EQ(t.ed.view.pane, 1);
    EXPECT_EQ(t.ed.view.caretOffset(), 0x10);
}

TEST_F(ViewWindow, DragSelectsWithTheMouse)
{
    const auto& x = t.ed.metrics.columnX;
    const int h = t.ed.metrics.lineHeight;
    auto at = [&](int column, int row) { return QPointF(x[std::size_t(column)] + 1, row * h + 1); };
    QMouseEvent press(QEvent::MouseButtonPress, at(11, 1), view->viewport()->mapToGlobal(at(11, 1)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    // A move reports no button of its own; the held left button is in the button state, and that
    // is what marks this as a drag. Column 20 on screen row 2 is cell 3 of the row at 0x10, so the
    // selection ends at 0x13.
    QMouseEvent move(QEvent::MouseMove, at(11 + 9, 2), view->viewport()->mapToGlobal(at(11 + 9, 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, at(11 + 9, 2), view->viewport()->mapToGlobal(at(11 + 9, 2)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
    EXPECT_EQ(t.ed.view.selectionStart, 0);
    EXPECT_EQ(t.ed.view.selectionEnd, 0x13);
    EXPECT_FALSE(t.ed.view.mouseSelecting);
}

TEST_F(ViewWindow, PageDownAndTheScrollBarMoveTheView)
{
    for (int i = 0; i < 2; ++i)
        key(Qt::Key_PageDown);
    EXPECT_EQ(t.ed.view.caretRow, 32);
    EXPECT_GT(t.ed.view.topRow, 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), t.ed.view.topRow);
    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum); // other codes: nothing
    EXPECT_GT(t.ed.view.topRow, 0);
    // SliderMove acts on the position the slider already has, so the position is set first. This
    // imitates a user dragging it to the top.
    view->verticalScrollBar()->setSliderPosition(0);
    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(t.ed.view.topRow, 0);
    EXPECT_FALSE(t.ed.view.caretVisible);
    EXPECT_EQ(t.ed.view.caretRow, 32);
}

TEST_F(ViewWindow, VerticalScrollBarComesAndGoesWithTheRows)
{
    struct Case {
        int rows;
        bool shown;
    } cases[] = {{2, false}, {200, true}, {3, false}, {40, true}};
    // The row counts go up and down in turn, so the bar has to appear and disappear again in the
    // same view.
    for (const auto& c : cases) {
        t.setBytes(std::string(std::size_t(16 * c.rows), 'a'));
        updateScrollBars(t.ed);
        settle();
        EXPECT_EQ(view->verticalScrollBar()->isVisible(), c.shown) << c.rows << " rows";
    }
}

// A wheel turn as the system sends it to a widget.
void turnWheel(QWidget* target, QPoint angle, QPoint pixels = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Qt gives the angle in eighths of a degree, so 120 is one notch of an ordinary wheel. A
    // negative vertical angle scrolls down.
    const QPointF at(5, 5);
    QWheelEvent wheel(at, target->mapToGlobal(at), pixels, angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    settle();
}

TEST_F(ViewWindow, TheWheelScrollsBySystemLinesAndKeepsTheCaretAsTheScrollBarDoes)
{
    const int lines = QApplication::wheelScrollLines();
    int expectedTop = 0;
    // The top row is carried over from one target to the next, so with three lines a notch the
    // steps lead to 3 and then 6.
    for (QWidget* target :
         {static_cast<QWidget*>(view->viewport()), static_cast<QWidget*>(view->verticalScrollBar())}) {
        SCOPED_TRACE(target->metaObject()->className());
        turnWheel(target, QPoint(0, -120)); // one notch towards the user
        expectedTop += lines;
        EXPECT_EQ(t.ed.view.topRow, expectedTop);
        EXPECT_EQ(view->verticalScrollBar()->value(), expectedTop);
        EXPECT_EQ(t.ed.view.caretRow, 0); // the caret stays where it was, out of view
        EXPECT_FALSE(t.ed.view.caretVisible);
    }
    // A high-resolution wheel's parts of a notch add up to the same rows.
    for (int i = 0; i < 4; ++i)
        turnWheel(view->viewport(), QPoint(0, 30));
    EXPECT_EQ(t.ed.view.topRow, expectedTop - lines);
    // A touchpad's pixels, summed into rows.
    const int rowHeight = t.ed.metrics.lineHeight;
    // Two and a half rows of pixels move the view by two whole rows. The angle of -1 is far too
    // small to do that, so the pixels must be what counts.
    turnWheel(view->viewport(), QPoint(0, -1), QPoint(0, -(2 * rowHeight + rowHeight / 2)));
    EXPECT_EQ(t.ed.view.topRow, expectedTop - lines + 2);
}

TEST_F(ViewWindow, ShiftWheelAndTheHorizontalWheelScrollColumnsOnlyWhenTheViewIsNarrow)
{
    const int lines = QApplication::wheelScrollLines();
    turnWheel(view->viewport(), QPoint(0, -120), {}, Qt::ShiftModifier);
    EXPECT_EQ(t.ed.view.firstColumn, 0); // a whole row in view: nothing to scroll
    EXPECT_EQ(t.ed.view.topRow, 0);
    // At this width a whole row no longer fits, so there are columns to scroll. The same turn that
    // did nothing above now has an effect.
    top.resize(300, 420);
    settle();
    ASSERT_TRUE(view->horizontalScrollBar()->isVisible());
    turnWheel(view->viewport(), QPoint(0, -120), {}, Qt::ShiftModifier);
    EXPECT_EQ(t.ed.view.firstColumn, lines);
    EXPECT_EQ(t.ed.view.topRow, 0);
    turnWheel(view->viewport(), QPoint(-120, 0)); // a horizontal wheel
    EXPECT_EQ(t.ed.view.firstColumn, 2 * lines);
    EXPECT_EQ(view->horizontalScrollBar()->value(), 2 * lines);
}

TEST(MainWindowView, StatusBarShowsPositionSelectionAndMode)
{
    test::TempDir dir;
    const std::string file = dir.write("a.bin", std::string(100, 'x'));
    MainWindow w;
    w.show();
    w.activateWindow();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    w.loadFromCommandLine(file);
    KXEdit* view = w.view();
    EXPECT_EQ(view->geometry().top(), 27);
    auto texts = [&] {
        QStringList out;
        for (int part = 0; part < 4; ++part)
            out << w.statusBarWidget()->partText(part);
        return out;
    };
    EXPECT_TRUE(texts().contains(QStringLiteral("00000000")));
    EXPECT_TRUE(texts().contains(QStringLiteral("100 bytes")));
    EXPECT_TRUE(texts().contains(QString::fromUtf8("上書")));
    // 0x23 presses select 35 bytes. The end is exclusive, so the bar names 00000022 as the last
    // byte and gives the count in hexadecimal and then decimal.
    for (int i = 0; i < 0x23; ++i) {
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
        QApplication::sendEvent(view, &right);
    }
    EXPECT_TRUE(texts().contains(QStringLiteral("00000000-00000022 23(35)bytes")));
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(view, &insert);
    EXPECT_TRUE(texts().contains(QString::fromUtf8("挿入")));

    // The view's own accelerators are in force while it has the focus.
    EXPECT_EQ(w.acceleratorTable(), kViewAccelerators);
    w.runCommand(40025); // select all
    EXPECT_EQ(w.editor().view.selectionEnd, 100);
    w.editor().doc.modifiedBalance = 0;
}

} // namespace
} // namespace kx

namespace kx {
namespace {

TEST(ViewFontDialog, ApplyPreviewsAndCancelRestores)
{
    test::TestEditor t{false};
    t.setBytes(std::string(64, 'a'));
    QWidget top;
    auto* view = new KXEdit(t.ed, &top);
    top.resize(700, 300);
    top.show();
    QApplication::processEvents();
    const int before = t.ed.metrics.columnX[1];

    QFont bigger = view->viewQFont();
    bigger.setPixelSize(view->viewQFont().pixelSize() + 8);
    bool offeredOnlyFixed = true;
    // chooseViewFont blocks until the dialog closes, so the steps are queued beforehand and run in
    // the dialog's own event loop. The captured locals stay alive meanwhile because this function
    // is still waiting.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* families = dialog->findChild<QListView*>();
        ASSERT_NE(families, nullptr);
        const QStringList names = qobject_cast<QStringListModel*>(families->model())->stringList();
        // The dialog hides the rows of families it filters out but keeps them in the model, so
        // only the visible rows are checked for fixed pitch.
        for (int row = 0; row < names.size(); ++row)
            if (!families->isRowHidden(row) && !isFixedPitchFamily(names.at(row)))
                offeredOnlyFixed = false;
        dialog->setCurrentFont(bigger);
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8("適用(&A)"))
                b->click();
        EXPECT_GT(t.ed.metrics.columnX[1], before); // the preview is on the view
        dialog->reject();
    });
    EXPECT_FALSE(chooseViewFont(t.ed, *view));
    EXPECT_TRUE(offeredOnlyFixed);
    // Applying had already changed the view's metrics, so rejecting must put the earlier font back
    // as well as return false.
    EXPECT_EQ(t.ed.metrics.columnX[1], before);
    EXPECT_EQ(t.ed.viewFont.faceName, "");
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// With window fit on, column 76 ends where the vertical scroll bar begins,
// or, while the bar is hidden, one bar's width before the view's right edge.
TEST(MainWindowView, WindowFitEndsColumn76AtTheScrollBar)
{
    test::TempDir dir;
    const std::string file = dir.write("a.bin", std::string(16 * 200, 'x'));
    // Both orders are tried, since the width must come out right whether the scroll bar is needed
    // from the start or appears once 200 rows are loaded.
    for (bool loadBeforeShow : {false, true}) {
        StartupSettings startup;
        startup.flags.set(status::WindowFit, true);
        MainWindow w(nullptr, &startup);
        KXEdit* view = w.view();
        auto settle = [] {
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
        };
        if (loadBeforeShow)
            w.loadFromCommandLine(file);
        w.show();
        settle();
        // The left edge of column 77 is also the right edge of column 76, the last one that has to
        // fit.
        const int column77 = w.editor().metrics.columnX[77];
        const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
        if (!loadBeforeShow) {
            EXPECT_FALSE(view->verticalScrollBar()->isVisible()); // an empty document
            // With the bar hidden the viewport takes up its room too, so it is wider by the bar.
            // Once the bar shows, the viewport shrinks to the columns alone.
            EXPECT_EQ(view->viewport()->width(), column77 + bar);
            w.loadFromCommandLine(file);
            settle();
        }
        EXPECT_TRUE(view->verticalScrollBar()->isVisible()) << loadBeforeShow;
        EXPECT_EQ(view->viewport()->width(), column77) << loadBeforeShow;
        w.editor().doc.modifiedBalance = 0;
    }
}

} // namespace
} // namespace kx
