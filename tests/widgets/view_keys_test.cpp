// Keys, committed text and drags as the real view and window get them.

#include "editor/qt/kx_edit.h"

#include "fakes/temp_dir.h"
#include "fakes/test_editor.h"
#include "shell/qt/main_window.h"
#include "view/caret_selection.h"
#include "widgets/event_wait.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace kx {
namespace {

using test::settle;
using test::whenModal;

using Bytes = std::vector<std::uint8_t>;

// A key as the window system brings it, with the text it carries.
void press(QWidget* to, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Click, to, key, text, mods);
}

// Text from an input method comes as this event and not as a key, so tests send both to cover the
// two ways in.
void commit(QWidget* to, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(to, &e);
}

// A view on 400 rows of 16 bytes, all 'a' (0x61). Members are destroyed in reverse order, so `top`
// deletes the view while the editor `t` it was built on still exists.
struct ViewKeys : ::testing::Test {
    test::TestEditor t{false};
    QWidget top;
    KXEdit* view = nullptr;

    ViewKeys()
    {
        t.setBytes(std::string(16 * 400, 'a'));
        auto* layout = new QVBoxLayout(&top);
        view = new KXEdit(t.ed, &top);
        layout->addWidget(view);
        top.resize(760, 420);
        top.show();
        // The window is made active and events are run before setFocus(), as keyboard focus takes
        // effect only in an active window.
        top.activateWindow();
        settle();
        view->setFocus();
        settle();
    }
    // A copy of the first n bytes, so later edits don't change it; n must not exceed the
    // document's length.
    Bytes head(std::size_t n) const { return Bytes(t.ed.doc.bytes(), t.ed.doc.bytes() + n); }
};

TEST_F(ViewKeys, ATwoByteCharacterInTheHexPaneChangesNoByte)
{
    ASSERT_EQ(t.ed.view.pane, 0);
    press(view, Qt::Key_unknown, QStringLiteral("ア")); // 83 41: its trail byte is the digit A
    commit(view, QStringLiteral("アイ"));
    // Neither way in may pass the trail byte 41 on as the digit A, which would turn the first byte
    // from 61 into A1.
    EXPECT_EQ(head(2), Bytes({'a', 'a'}));
    EXPECT_EQ(t.ed.view.nibble, 0);
    EXPECT_EQ(t.ed.journal.undo.count, 0);
    press(view, Qt::Key_F, QStringLiteral("f"));
    press(view, Qt::Key_3, QStringLiteral("3"));
    // The digits replace one half of the byte each, 61 to F1 to F3, which also shows that the
    // refused text left the caret on the first byte.
    EXPECT_EQ(head(1), Bytes({0xF3}));
}

TEST_F(ViewKeys, ACharacterOutsideTheCodePageBeepsOrIsTypedAsUtf16)
{
    press(view, Qt::Key_Tab, QStringLiteral("\t"));
    ASSERT_EQ(t.ed.view.pane, 1);
    press(view, Qt::Key_unknown, QStringLiteral("é"));
    commit(view, QStringLiteral("é"));
    EXPECT_EQ(head(2), Bytes({'a', 'a'}));
    // One beep for the key and one for the committed text.
    EXPECT_EQ(t.prompts.beeps, 2);
    EXPECT_EQ(t.ed.journal.undo.count, 0);
    EXPECT_FALSE(t.ed.doc.isModified());

    t.ed.view.charCodeMode = CharCodeUnicode;
    press(view, Qt::Key_unknown, QStringLiteral("é"));
    commit(view, QString::fromUtf8("\xF0\x9F\x98\x80")); // U+1F600
    // Low byte first: é is E9 00, and U+1F600 is the surrogate pair D83D DE00, stored as 3D D8 00
    // DE. These six bytes overwrite, so the seventh is still 'a'.
    EXPECT_EQ(head(7), Bytes({0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 'a'}));
    EXPECT_EQ(t.prompts.beeps, 2);
    // One undo step for each text typed; the surrogate pair counts as one.
    EXPECT_EQ(t.ed.journal.undo.count, 2);
}

// With Ctrl held, a key's text is a control character: N is 4E and gives 0E. E, F and B are also
// hex digits, so the hex pane must not take them from the key either.
TEST_F(ViewKeys, CtrlCombinationsTypeNothing)
{
    // The hex pane comes last because the plain B after the loop is typed as a digit there,
    // turning 61 into B1.
    for (Pane pane : {PaneCharacter, PaneHex}) {
        t.ed.view.pane = pane;
        struct Case {
            Qt::Key key;
            char code;
        } cases[] = {{Qt::Key_N, 0x0E}, {Qt::Key_O, 0x0F}, {Qt::Key_E, 0x05}, {Qt::Key_F, 0x06}, {Qt::Key_B, 0x02}};
        for (const auto& c : cases) {
            press(view, c.key, QString(QChar(c.code)), Qt::ControlModifier);
            press(view, c.key, QString(QChar(c.code)), Qt::ControlModifier | Qt::ShiftModifier);
            press(view, c.key, QString(QChar(c.code)), Qt::ControlModifier | Qt::AltModifier);
        }
        EXPECT_EQ(head(2), Bytes({'a', 'a'})) << pane;
        EXPECT_EQ(t.ed.doc.length, 16 * 400) << pane;
        EXPECT_EQ(t.ed.journal.undo.count, 0) << pane;
    }
    press(view, Qt::Key_B, QStringLiteral("b")); // without Ctrl the digit is typed
    EXPECT_EQ(head(1), Bytes({0xB1}));
}

TEST_F(ViewKeys, ThePointerOverTheViewIsTheArrow) { EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor); }

TEST_F(ViewKeys, ADragBelowTheViewScrollsOneStepPerPaintedFrame)
{
    // A day in milliseconds, which still fits in an int, so no timed frame comes in between.
    view->setFrameInterval(24 * 3600 * 1000); // the test presents every frame itself
    QWidget* area = view->viewport();
    const int h = t.ed.metrics.lineHeight;
    const int x = t.ed.metrics.columnX[20] + 1;
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(x, 2 * h + 1));
    const std::int32_t top0 = t.ed.view.topRow;
    QTest::mouseMove(area, QPoint(x, area->height() + 10));
    const std::int32_t top1 = t.ed.view.topRow;
    // The first step comes from the move itself, before any frame, and is the measure for the
    // later ones.
    const std::int32_t step = top1 - top0;
    ASSERT_GT(step, 0);
    ASSERT_TRUE(view->autoScrollWaiting());
    // That nothing happens can only be seen by letting the loop come round:
    // paints that are no frame post no step.
    settle(20);
    EXPECT_EQ(t.ed.view.topRow, top1);
    for (int frame = 1; frame <= 4; ++frame) {
        view->presentFrame();
        // The step is posted by the frame and not done inside presentFrame(), so the event loop
        // must run before the row is read.
        settle();
        EXPECT_EQ(t.ed.view.topRow, top1 + frame * step) << frame;
        EXPECT_TRUE(view->autoScrollWaiting()) << frame;
        // The caret follows the scrolling at a fixed distance from the top: with 20 visible rows
        // it is 18 below topRow.
        EXPECT_EQ(t.ed.view.caretRow, t.ed.view.topRow + visibleRows(t.ed) - 2) << frame;
    }
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(x, area->height() + 10));
    EXPECT_FALSE(view->autoScrollWaiting());
    const std::int32_t released = t.ed.view.topRow;
    // A frame after the release must find no step waiting.
    view->presentFrame();
    settle();
    EXPECT_EQ(t.ed.view.topRow, released);
    EXPECT_FALSE(t.ed.view.mouseSelecting);
}

// At the save the document is one edit from its start, and after undoing and typing 5 it is one
// edit from it again, with other bytes. The depth of the undo list alone therefore can't tell
// whether the document matches the file.
TEST(MainWindowEditing, TypingAfterUndoingPastASaveKeepsTheModifiedMark)
{
    test::TempDir dir;
    const std::string file = dir.write("a.bin", "abcd");
    MainWindow w;
    w.resize(760, 420);
    w.show();
    w.activateWindow();
    // Ctrl+S and Ctrl+Z may be handled as shortcuts, which Qt gives only to the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.loadFromCommandLine(file);
    w.view()->setFocus();
    settle();
    QWidget* view = w.view();
    const QString star = QStringLiteral(" *");

    // Replaces the high half of 'a': 61 becomes 41, which is 'A'.
    QTest::keyClick(view, Qt::Key_4);
    EXPECT_TRUE(w.windowTitle().endsWith(star));
    // Set up before the key is sent, because the question keeps its own event loop running until
    // it is answered. A failed ASSERT in here leaves only this function, not the test.
    whenModal([](QWidget* box) { // "... に上書き保存しますか？"
        auto* m = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(m, nullptr);
        m->button(QMessageBox::Ok)->click();
    });
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    settle();
    w.activateWindow(); // back from the question
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    view->setFocus();
    settle();
    ASSERT_EQ(test::readFile(file), "Abcd");
    EXPECT_FALSE(w.windowTitle().endsWith(star)) << w.windowTitle().toStdString();

    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(w.windowTitle().endsWith(star));
    QTest::keyClick(view, Qt::Key_5);
    const Editor& ed = w.editor();
    // The undo gave 61 back, so the 5 makes it 51, while the file still holds 41.
    EXPECT_EQ(Bytes(ed.doc.bytes(), ed.doc.bytes() + ed.doc.length), Bytes({0x51, 'b', 'c', 'd'}));
    EXPECT_EQ(test::readFile(file), "Abcd");
    EXPECT_TRUE(w.windowTitle().endsWith(star)) << w.windowTitle().toStdString();
    EXPECT_TRUE(ed.doc.isModified());
    // Neither undo nor redo reaches the saved bytes again.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // Undo gives 61 and redo 51; the saved 41 is no longer in either list, so the mark has to
    // stay.
    EXPECT_TRUE(w.windowTitle().endsWith(star));
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(w.windowTitle().endsWith(star));
    // The document is still changed from the file, so leaving asks first.
    whenModal([](QWidget* box) {
        auto* m = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(m, nullptr);
        m->button(QMessageBox::No)->click();
    });
    // close() returns true only when the window accepts closing, so answering No must let it go
    // on.
    EXPECT_TRUE(w.close());
}

} // namespace
} // namespace kx
