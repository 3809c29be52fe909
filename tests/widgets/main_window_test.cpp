// The main window as a user meets it: menus, accelerators by focus, the
// status bar, the search box, the frame's rules and the commands.

#include "shell/qt/main_window.h"

#include "editor/clipboard_ops.h"
#include "editor/qt/kx_edit.h"
#include "editor/view_input.h"
#include "fakes/temp_dir.h"
#include "platform/qt/hand_cursors.h"
#include "platform/qt/qt_clipboard.h"
#include "shell/command_table.h"
#include "shell/frame_layout.h"
#include "shell/qt/search_box.h"
#include "shell/qt/status_bar.h"
#include "shell/qt/toolbar_strip.h"
#include "widgets/event_wait.h"
#include "widgets/shown_main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kx {
namespace {

using test::settle;

// Answers the next message box with a button; its text lands in *text.
void answerNextBox(QMessageBox::StandardButton button, QString* text = nullptr)
{
    // The function holds itself only weakly; each pending timer holds it.
    auto attempt = std::make_shared<std::function<void()>>();
    // A strong copy inside the function would be a cycle and would never be freed. The string
    // pointer is copied too, so the caller's string must live until the box is answered.
    std::weak_ptr<std::function<void()>> self = attempt;
    *attempt = [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // The box may not be up yet, so the attempt is repeated every 10 ms until one is the
            // active modal widget.
            if (auto again = self.lock())
                QTimer::singleShot(10, [again] { (*again)(); });
            return;
        }
        // The text is taken before the click, because the click closes the box.
        if (text)
            *text = box->text();
        box->button(button)->click();
    };
    // This returns at once, so it has to be called before the command that shows the box. The
    // timer then fires inside the box's own event loop.
    QTimer::singleShot(0, [attempt] { (*attempt)(); });
}

using Shown = test::ShownMainWindow;

TEST(MainWindowMenus, TextsAsTabledWithShortcutTextOnlyForShow)
{
    Shown s;
    const QList<QAction*> menus = s.w.menuBar()->actions();
    ASSERT_EQ(menus.size(), 5);
    const auto& table = menuBarTable();
    // Menu 0 is skipped because it can also hold recent files, which the test with a loaded file
    // covers.
    for (int m = 1; m < 5; ++m) {
        EXPECT_EQ(menus[m]->text().toStdString(), table[std::size_t(m)].title);
        const QList<QAction*> items = menus[m]->menu()->actions();
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(std::size_t(items.size()), table[std::size_t(m)].entries.size());
        for (int i = 0; i < items.size(); ++i) {
            const MenuEntry& e = table[std::size_t(m)].entries[std::size_t(i)];
            EXPECT_EQ(items[i]->isSeparator(), e.kind == MenuEntry::Kind::Separator);
            if (!items[i]->isSeparator()) {
                EXPECT_EQ(items[i]->text().toStdString(), e.text);
            }
        }
    }
    // The part after the tab is drawn in the menu's shortcut column and binds no key.
    EXPECT_EQ(s.w.action(40001)->text(), QString::fromUtf8("新規作成(&N)\tCtrl+N"));
    // No item registers its shortcut text as a key of its own.
    for (QAction* a : s.w.findChildren<QAction*>())
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
    // The accelerator table in force depends on the focus, and a shortcut object would act without
    // regard to that choice.
    EXPECT_TRUE(s.w.findChildren<QShortcut*>().isEmpty());
}

TEST(MainWindowMenus, StartStatesAndMarks)
{
    Shown s;
    // Reload (40036) waits for a path, 40012, 40013 and 40015 wait for a search text, and 40009
    // waits for a selection. A fresh window has none of these.
    for (int command : {40036, 40012, 40013, 40015, 40006, 40007, 40008, 40009})
        EXPECT_FALSE(s.w.commandEnabled(command)) << command;
    EXPECT_FALSE(s.w.copyAsTextAction()->isEnabled());
    for (int command : {40001, 40004, 40005, 40002, 40003, 40025, 40031, 40032, 40039})
        EXPECT_TRUE(s.w.commandEnabled(command)) << command;
    EXPECT_TRUE(s.w.commandChecked(40018)); // Shift-JIS
    EXPECT_TRUE(s.w.commandChecked(40027)); // string search
    EXPECT_FALSE(s.w.commandChecked(40032));

    // The character code commands exclude one another, so checking 40019 must uncheck 40018. The
    // search methods below behave the same way.
    s.w.runCommand(40019);
    EXPECT_EQ(s.w.editor().view.charCodeMode, 2);
    EXPECT_TRUE(s.w.commandChecked(40019));
    EXPECT_FALSE(s.w.commandChecked(40018));
    s.w.runCommand(40029);
    EXPECT_EQ(s.w.editor().searchMethod, 2);
    EXPECT_TRUE(s.w.commandChecked(40029));
    EXPECT_FALSE(s.w.commandChecked(40027));
    // Each command runs twice, so both the setting and the clearing of its flag are seen, with the
    // menu mark following. Only the first pair names its type; the others are converted to it.
    for (auto [command, bit] : {std::pair{40033, status::OpenEditProhibited},
                                {40034, status::PatDirectExecute},
                                {40040, status::ShowMemoryAddress}}) {
        s.w.runCommand(command);
        EXPECT_TRUE(s.w.editor().flags.has(bit)) << command;
        EXPECT_TRUE(s.w.commandChecked(command)) << command;
        s.w.runCommand(command);
        EXPECT_FALSE(s.w.editor().flags.has(bit)) << command;
        EXPECT_FALSE(s.w.commandChecked(command)) << command;
    }
}

TEST(MainWindowMenus, TheCopyAsTextPopUpFollowsTheSelectionAndRecentFilesComeAtNine)
{
    test::TempDir dir;
    const std::string file = dir.write("a.bin", "abcdef");
    Shown s(file);
    test::pressKey(s.w, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(s.w.copyAsTextAction()->isEnabled());
    EXPECT_TRUE(s.w.commandEnabled(40009));
    // Moving without Shift drops the selection, and the pop-up is disabled with it.
    test::pressKey(s.w, Qt::Key_Left);
    EXPECT_FALSE(s.w.copyAsTextAction()->isEnabled());
    const QList<QAction*> fileItems = s.w.menuBar()->actions().at(0)->menu()->actions();
    // Nine items come first, then the one recent file at index 9, a separator and the exit item.
    ASSERT_EQ(fileItems.size(), 12);
    EXPECT_EQ(fileItems[9]->text(), QString::fromStdString("&1 " + file));
    EXPECT_TRUE(fileItems[10]->isSeparator());
    EXPECT_EQ(fileItems[11]->text(), QString::fromUtf8("終了(&X)"));
    EXPECT_TRUE(s.w.commandEnabled(40036)); // reload, now that there is a path
}

TEST(MainWindowMenus, HoverShowsTheHelpTextAndClosingShowsOneSpace)
{
    Shown s;
    auto help = [&] { return s.w.statusBarWidget()->partText(0); };
    s.w.action(40004)->hover();
    EXPECT_EQ(help(), QString::fromUtf8("ファイルを開く"));
    // An item without a help text shows one space instead of keeping the previous item's text.
    s.w.action(40047)->hover();
    EXPECT_EQ(help(), QStringLiteral(" "));
    s.w.action(40041)->hover();
    EXPECT_EQ(help(), QString::fromUtf8("Kestrixを他のウィンドウより手前に表示"));
    s.w.copyAsTextAction()->hover(); // a pop-up has no id
    EXPECT_EQ(help(), QStringLiteral(" "));
    // The bar already shows a space here, so another item is hovered before the next two checks;
    // without that they would pass on the old text.
    s.w.action(40025)->hover();
    s.w.menuBar()->actions().at(2)->hover(); // a menu's title
    EXPECT_EQ(help(), QStringLiteral(" "));
    s.w.action(40025)->hover();
    // The menu was never opened, so the signal of its closing is sent by hand.
    emit s.w.menuBar()->actions().at(1)->menu()->aboutToHide();
    EXPECT_EQ(help(), QStringLiteral(" "));
    // The items of the version pop-up do nothing.
    const auto before = s.w.editor().view.selectionEnd;
    for (int command : {40047, 40048, 40049, 40011, 40014})
        s.w.runCommand(command);
    EXPECT_EQ(s.w.editor().view.selectionEnd, before);
}

// The same key means different things by focus: Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A act on bytes in
// the view but on text in the search box, while undo and the search keys reach the document from
// both. The steps depend on one another, since the document, the clipboard and the search text
// carry over from one to the next.
TEST(MainWindowAccelerators, TheTableFollowsTheViewsFocus)
{
    test::TempDir dir;
    const std::string file = dir.write("a.bin", "abcabc");
    Shown s(file);
    Editor& ed = s.w.editor();
    QLineEdit* box = s.w.searchBox()->lineEdit();
    EXPECT_EQ(s.w.acceleratorTable(), kViewAccelerators);

    test::pressKey(s.w, Qt::Key_Right, Qt::ShiftModifier);
    test::pressKey(s.w, Qt::Key_X, Qt::ControlModifier); // cut "a" through the system clipboard
    EXPECT_EQ(ed.doc.length, 5);
    // The cut leaves the private format on the clipboard, the one the paste command looks for.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(kPrivateMimeType)));

    test::pressKey(s.w, Qt::Key_F, Qt::ControlModifier);
    settle();
    // The focus is on the combo box itself, because an editable combo box is the focus proxy of
    // its line edit.
    EXPECT_EQ(QApplication::focusWidget(), s.w.searchBox());
    EXPECT_EQ(s.w.acceleratorTable(), kOtherAccelerators);
    box->insert(QStringLiteral("bc"));
    EXPECT_TRUE(s.w.commandEnabled(40012));

    test::pressKey(s.w, Qt::Key_A, Qt::ControlModifier); // the box's own select-all
    EXPECT_EQ(box->selectedText(), QStringLiteral("bc"));
    // Had the view's table still been in force, Ctrl+A would have selected the document's bytes.
    EXPECT_FALSE(ed.view.hasSelection());
    test::pressKey(s.w, Qt::Key_C, Qt::ControlModifier); // copies the search text
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));
    test::pressKey(s.w, Qt::Key_Z, Qt::ControlModifier); // the document's undo, from the box
    // The undo puts the cut byte back, so the length goes from 5 to 6 and the document is "abcabc"
    // again.
    EXPECT_EQ(ed.doc.length, 6);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), s.w.view()); // the refresh takes the focus to the view
    EXPECT_EQ(box->text(), QStringLiteral("bc"));
    test::pressKey(s.w, Qt::Key_F, Qt::ControlModifier);
    settle();
    test::pressKey(s.w, Qt::Key_A, Qt::ControlModifier);
    test::pressKey(s.w, Qt::Key_X, Qt::ControlModifier); // the box's own cut
    EXPECT_EQ(box->text(), QString());
    // The length is checked again because a cut taken by the view would have changed the document
    // and not the box.
    EXPECT_EQ(ed.doc.length, 6);
    EXPECT_FALSE(s.w.commandEnabled(40012)); // an empty search text grays the searches
    // The clipboard holds the "bc" just cut from the box, so the text returns there and the
    // document stays at 6 bytes.
    test::pressKey(s.w, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("bc"));
    EXPECT_EQ(ed.doc.length, 6);

    // In "abcabc" the text "bc" lies at 1 to 3 and at 4 to 6. Searching from the top selects the
    // first, F3 moves on to 4, and Shift+F3 goes back to 1.
    test::pressKey(s.w, Qt::Key_F3, Qt::ControlModifier); // from the top, while in the box
    settle();
    EXPECT_EQ(ed.view.selectionStart, 1);
    EXPECT_EQ(ed.view.selectionEnd, 3);
    EXPECT_EQ(QApplication::focusWidget(), s.w.view()); // a hit takes the focus to the view
    EXPECT_EQ(s.w.acceleratorTable(), kViewAccelerators);
    test::pressKey(s.w, Qt::Key_F3);
    EXPECT_EQ(ed.view.selectionStart, 4);
    test::pressKey(s.w, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(ed.view.selectionStart, 1);
    test::pressKey(s.w, Qt::Key_C, Qt::ControlModifier); // in the view: the selection
    // The clipboard held plain text from the box until now, so the private format shows that this
    // copy came from the view.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(kPrivateMimeType)));
    test::pressKey(s.w, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(ed.doc.editProhibited);
    test::pressKey(s.w, Qt::Key_X, Qt::ControlModifier); // cut does nothing while edit-prohibited
    EXPECT_EQ(ed.doc.length, 6);
    test::pressKey(s.w, Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(ed.doc.editProhibited);
}

TEST(MainWindowAccelerators, KeysOfOtherWindowsAreLeftAlone)
{
    Shown s;
    QWidget other;
    auto* edit = new QLineEdit(&other);
    other.show();
    edit->setFocus();
    settle();
    // Ctrl+E in the main window would toggle the edit prohibition. The key goes to a line edit in
    // another top-level window, so the flag must not change.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier);
    QApplication::sendEvent(edit, &e);
    EXPECT_FALSE(s.w.editor().doc.editProhibited);
}

TEST(MainWindowClipboard, CutThenPasteAtTheEndMovesTheBytes)
{
    test::TempDir dir;
    const std::string file = dir.write("a.bin", "abcdef");
    Shown s(file);
    // Two steps with Shift select "ab". The cut leaves "cdef", Ctrl+End puts the caret after the
    // last byte, and the paste appends there.
    test::pressKey(s.w, Qt::Key_Right, Qt::ShiftModifier);
    test::pressKey(s.w, Qt::Key_Right, Qt::ShiftModifier);
    test::pressKey(s.w, Qt::Key_X, Qt::ControlModifier);
    test::pressKey(s.w, Qt::Key_End, Qt::ControlModifier);
    test::pressKey(s.w, Qt::Key_V, Qt::ControlModifier);
    const Editor& ed = s.w.editor();
    // The bytes carry no terminator to rely on, so the string is built from the pointer and the
    // length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ed.doc.bytes()), std::size_t(ed.doc.length)), "cdefab");
    answerNextBox(QMessageBox::Ok); // the overwrite question
    test::pressKey(s.w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(test::readFile(file), "cdefab");
}

TEST(MainWindowClipboard, PasteFollowsWhatAnotherProgramPutsThereWhileActive)
{
    Shown s;
    // Plain text is not in the private format, so it leaves the paste command disabled.
    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    settle();
    EXPECT_FALSE(s.w.commandEnabled(40010));
    auto* data = new QMimeData;
    // The payload is wrapped in the private block before it goes on the clipboard. The paste must
    // unwrap it, so the document grows by the 2 payload bytes and not by the block's size.
    const auto block = privateBlockOf(reinterpret_cast<const std::uint8_t*>("XY"), 2);
    data->setData(QString::fromLatin1(kPrivateMimeType),
                  QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())));
    // The clipboard takes ownership of the data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    settle();
    EXPECT_TRUE(s.w.commandEnabled(40010));
    test::pressKey(s.w, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(s.w.editor().doc.length, 2);
}

TEST(MainWindowClipboard, ActivationChecksThePasteAgain)
{
    Shown s;
    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    QWidget other;
    other.show();
    other.activateWindow();
    settle();
    // If the window were still active, the clipboard change would be noticed at once and the rest
    // would prove nothing.
    ASSERT_FALSE(s.w.isActiveWindow());
    auto* data = new QMimeData;
    const auto block = privateBlockOf(reinterpret_cast<const std::uint8_t*>("Q"), 1);
    data->setData(QString::fromLatin1(kPrivateMimeType),
                  QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())));
    QGuiApplication::clipboard()->setMimeData(data);
    settle();
    EXPECT_FALSE(s.w.commandEnabled(40010)); // nothing asked while inactive
    // The clipboard does not change again, so activation alone has to bring the paste command up
    // to date.
    s.w.activateWindow();
    settle();
    EXPECT_TRUE(s.w.commandEnabled(40010));
}

TEST(MainWindowStatusBar, PartEdgesNormalAndMaximized)
{
    Shown s;
    StatusBar* bar = s.w.statusBarWidget();
    const int cx = s.w.centralWidget()->width();
    EXPECT_EQ(bar->partEdges(), statusPartEdges(cx, false, bar->partWidths()));
    // Index 3 is the right edge of the fourth part. It stops 16 pixels short of a normal window's
    // edge and reaches the edge of a maximized one.
    EXPECT_EQ(bar->partEdges()[3], cx - 16);
    // QRect::bottom() is the last row inside the rectangle, so height minus 1 means the bar sits
    // flush with the bottom.
    EXPECT_EQ(bar->geometry().bottom(), s.w.centralWidget()->height() - 1);
    // The view fills what is left between the 27-pixel strip at the top and the status bar.
    EXPECT_EQ(s.w.view()->geometry(), QRect(0, 27, cx, bar->geometry().top() - 27));
    s.w.showMaximized();
    settle();
    const int maxCx = s.w.centralWidget()->width();
    EXPECT_EQ(bar->partEdges(), statusPartEdges(maxCx, true, bar->partWidths()));
    EXPECT_EQ(bar->partEdges()[3], maxCx);
}

TEST(MainWindowStatusBar, ModePartColoursClickAndHandCursors)
{
    test::TempDir dir;
    const std::string file = dir.write("a.bin", "abcdef");
    Shown s(file);
    Editor& ed = s.w.editor();
    StatusBar* bar = s.w.statusBarWidget();
    test::pressKey(s.w, Qt::Key_Right, Qt::ShiftModifier);
    // Part 3 shows the edit mode and acts as a button that toggles the edit prohibition.
    const QRect part = bar->partRect(3);
    // Every call grabs the bar anew, so the colour is the current one. The sample lies one pixel
    // in from the part's corner, away from the text in the middle.
    auto corner = [&] { return bar->grab().toImage().pixelColor(part.topLeft() + QPoint(1, 1)); };
    EXPECT_EQ(corner(), QColor(192, 192, 192));
    EXPECT_EQ(bar->partText(3), QString::fromUtf8("上書"));

    const QPointF at = part.center();
    QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    EXPECT_EQ(bar->cursor().hotSpot(), QPoint(5, 0));
    EXPECT_EQ(bar->cursor().pixmap().toImage(), pointingHandCursor().pixmap().toImage());
    QMouseEvent down(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &down);
    EXPECT_EQ(bar->cursor().pixmap().toImage(), pressingHandCursor().pixmap().toImage());
    // If the two pictures were alike, the checks above could not tell which cursor was set.
    EXPECT_NE(pressingHandCursor().pixmap().toImage(), pointingHandCursor().pixmap().toImage());
    for (const QCursor* hand : {&pointingHandCursor(), &pressingHandCursor()}) {
        const QImage picture = hand->pixmap().toImage();
        EXPECT_EQ(picture.size(), QSize(32, 32));
        EXPECT_EQ(hand->hotSpot(), QPoint(5, 0));
        EXPECT_EQ(qAlpha(picture.pixel(5, 0)), 255); // the fingertip is drawn where the hot spot is
        EXPECT_EQ(qAlpha(picture.pixel(31, 0)), 0);
    }
    // No release has been sent, so the press alone does the toggling.
    EXPECT_TRUE(ed.doc.editProhibited);
    EXPECT_EQ(bar->partText(3), QString::fromUtf8("編禁"));
    EXPECT_EQ(corner(), QColor(255, 0, 0));
    EXPECT_TRUE(s.w.commandChecked(40020));
    EXPECT_FALSE(s.w.commandEnabled(40008)); // cut
    EXPECT_FALSE(s.w.commandEnabled(40016)); // delete
    EXPECT_FALSE(s.w.commandEnabled(40010)); // paste
    // Qt sends a double click in place of the second press of a fast pair. It has to toggle as
    // well, or every second quick click would be lost.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(bar, &dbl);
    EXPECT_FALSE(ed.doc.editProhibited);
    EXPECT_TRUE(s.w.commandEnabled(40008));
    EXPECT_EQ(corner(), QColor(192, 192, 192));

    // Elsewhere on the bar: the ordinary cursor, and no toggle.
    const QPointF off = bar->partRect(1).center();
    QMouseEvent moveOff(QEvent::MouseMove, off, bar->mapToGlobal(off), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &moveOff);
    EXPECT_NE(bar->cursor().pixmap().toImage(), pointingHandCursor().pixmap().toImage());
    // A press on part 1 must leave the mode as it is.
    QMouseEvent downOff(QEvent::MouseButtonPress, off, bar->mapToGlobal(off), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &downOff);
    EXPECT_FALSE(ed.doc.editProhibited);
}

TEST(MainWindowTitle, UntitledPathAndModifiedForms)
{
    test::TempDir dir;
    const std::string file = dir.write("a.bin", "abcdef");
    Shown s;
    EXPECT_EQ(s.w.windowTitle(), QStringLiteral("Kestrix"));
    s.w.loadFromCommandLine(file);
    EXPECT_EQ(s.w.windowTitle(), QString::fromStdString("Kestrix - " + file));
    test::pressKey(s.w, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    EXPECT_EQ(s.w.windowTitle(), QString::fromStdString("Kestrix - " + file + " *"));
    // With the balance at 0 the document counts as unmodified, so the new command asks nothing. A
    // save question here would find nobody to answer it and would block the test.
    s.w.editor().doc.modifiedBalance = 0;
    s.w.runCommand(40001);
    EXPECT_EQ(s.w.windowTitle(), QStringLiteral("Kestrix"));
    // An untitled document has no path to reload from.
    EXPECT_FALSE(s.w.commandEnabled(40036));
    test::pressKey(s.w, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    EXPECT_EQ(s.w.windowTitle(), QStringLiteral("Kestrix *"));
}

TEST(MainWindowSearchBox, TextIsLimitedTo255BytesOfCodePage932)
{
    Shown s;
    QLineEdit* box = s.w.searchBox()->lineEdit();
    box->insert(QString(300, QLatin1Char('a')));
    EXPECT_EQ(box->text().size(), 255);
    box->clear();
    box->insert(QString(130, QChar(0x30A2))); // ア: two bytes each
    // The limit counts bytes, not characters: 127 of them take 254 bytes, and one more would need
    // 256.
    EXPECT_EQ(box->text().size(), 127);
    box->insert(QStringLiteral("ab"));
    // One byte is left after 254, so "a" goes in and "b" is dropped.
    EXPECT_EQ(box->text(), QString(127, QChar(0x30A2)) + QStringLiteral("a"));
    box->insert(QStringLiteral("b"));
    // The text is now 127 wide characters and one narrow one, 255 bytes in all, so nothing more
    // fits.
    EXPECT_EQ(box->text().size(), 128);
}

TEST(MainWindowSearchBox, EnterSearchesOrJumpsAndRemembers)
{
    test::TempDir dir;
    // The text "abc" lies at 2 and at 7, and the z's start at 10. The 50 bytes leave room for the
    // jump to 0x1F, which is 31.
    const std::string file = dir.write("a.bin", std::string("xxabcxxabc") + std::string(40, 'z'));
    Shown s(file);
    Editor& ed = s.w.editor();
    SearchBox* box = s.w.searchBox();
    box->setFocus();
    // The upper-case text has to find the lower-case bytes, so the string search ignores case.
    box->lineEdit()->insert(QStringLiteral("ABC"));
    test::pressKey(s.w, Qt::Key_Return);
    EXPECT_EQ(ed.view.selectionStart, 2);
    EXPECT_EQ(ed.view.selectionEnd, 5);
    EXPECT_EQ(box->count(), 1);
    EXPECT_EQ(box->itemText(0), QStringLiteral("ABC"));
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("ABC"));
    box->setFocus();
    // The keypad's Enter works like Return and goes on from the last hit to the one at 7. The same
    // text searched again adds no second entry to the list.
    test::pressKey(s.w, Qt::Key_Enter);
    EXPECT_EQ(ed.view.selectionStart, 7);
    EXPECT_EQ(box->count(), 1);

    // From here the box is read as a hexadecimal address, so "1F" moves the caret to 31 without
    // selecting anything.
    s.w.runCommand(40030); // jump
    box->setFocus();
    box->lineEdit()->setText(QStringLiteral("1F"));
    test::pressKey(s.w, Qt::Key_Return);
    EXPECT_EQ(ed.view.caretOffset(), 0x1F);
    EXPECT_FALSE(ed.view.hasSelection());
    EXPECT_EQ(box->count(), 1); // a jump remembers nothing
    box->lineEdit()->setText(QStringLiteral("2"));
    test::pressKey(s.w, Qt::Key_F3); // F3 jumps too
    EXPECT_EQ(ed.view.caretOffset(), 2);
    s.w.runCommand(40027);
    box->setFocus();
    box->lineEdit()->clear();
    // An editable combo box completes from its list by default, which would turn this letter into
    // "ABC".
    test::pressKey(s.w, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("A")); // not completed to "ABC" from the list
    box->lineEdit()->setText(QStringLiteral("zz"));
    s.w.runCommand(40012);
    // The jump left the caret at 2, and the first "zz" after it is at 10.
    EXPECT_EQ(ed.view.selectionStart, 10); // after the caret
    // The newest search text stands first in the list and pushes the older one down.
    EXPECT_EQ(box->itemText(0), QStringLiteral("zz"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("ABC"));
}

TEST(MainWindowSearchBox, AJumpTextIsMaroonOrNavyByTheAddressSetting)
{
    Shown s;
    QLineEdit* edit = s.w.searchBox()->lineEdit();
    // The ordinary colour is taken before the jump mode changes it, for comparison at the end.
    const QColor normal = edit->palette().color(QPalette::Text);
    s.w.runCommand(40030);
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(128, 0, 0));
    s.w.runCommand(40040); // memory addresses, but there is no section map
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(128, 0, 0));
    // The count is set directly to stand for a loaded section map. Nothing tells the window of it,
    // so the box has to be redrawn by hand. Navy needs both the address setting and a map.
    s.w.editor().doc.sectionMap.sectionCount = 1;
    s.w.redrawSearchEdit();
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 0, 128));
    s.w.runCommand(40040);
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(128, 0, 0));
    // Leaving the jump mode brings the ordinary colour back.
    s.w.runCommand(40029);
    EXPECT_EQ(edit->palette().color(QPalette::Text), normal);
}

TEST(MainWindowSearchBox, ChoosingAListEntryEnablesTheSearches)
{
    Shown s;
    SearchBox* box = s.w.searchBox();
    box->setHistory({"first", "second"});
    // Filling the list does not put a search text in the box, so the searches stay disabled.
    EXPECT_FALSE(s.w.commandEnabled(40012));
    box->setCurrentIndex(1);
    // Qt emits activated when the user picks an entry, not when code sets the index, so the test
    // emits it itself.
    emit box->activated(1);
    EXPECT_TRUE(s.w.commandEnabled(40012));
    EXPECT_TRUE(s.w.commandEnabled(40013));
    EXPECT_TRUE(s.w.commandEnabled(40015));
    EXPECT_EQ(box->searchText(), "second");
}

TEST(MainWindowSearchBox, PlacedOnTheStripWithItsWidthRule)
{
    Shown s;
    // The widths go down as well as up, so the layout has to follow both ways. The box's left edge
    // stays at 279, and its width comes from the rule.
    for (int width : {700, 300, 1000}) {
        s.w.resize(width, 400);
        settle();
        const int cx = s.w.centralWidget()->width();
        EXPECT_EQ(s.w.searchBox()->geometry(), QRect(279, 4, searchBoxWidth(cx), 21)) << width;
        EXPECT_EQ(s.w.strip()->geometry(), QRect(0, 0, cx, 27));
        // The toolbar's right group starts 4 pixels after the box.
        EXPECT_EQ(s.w.searchBox()->geometry().right() + 5, s.w.strip()->buttonGeometry(8).left()) << width;
    }
}

TEST(MainWindowFrame, WindowFitLocksTheWidthUnlessMaximized)
{
    StartupSettings startup;
    // The flag is set before the window is built, so the width is fitted from the start.
    startup.flags.set(status::WindowFit, true);
    Shown s({}, &startup);
    const int fitted = s.w.width();
    // The lock is made by giving the minimum and the maximum width the same value.
    EXPECT_EQ(s.w.minimumWidth(), fitted);
    EXPECT_EQ(s.w.maximumWidth(), fitted);
    // The asked width is refused while the height is accepted, since the lock covers the width
    // alone.
    s.w.resize(fitted + 150, 500);
    settle();
    EXPECT_EQ(s.w.width(), fitted);
    EXPECT_EQ(s.w.height(), 500);
    // Maximizing has to lift the width limits, and restoring has to put them back.
    s.w.showMaximized();
    settle();
    EXPECT_GT(s.w.width(), fitted);
    s.w.showNormal();
    settle();
    EXPECT_EQ(s.w.width(), fitted);
    s.w.runCommand(40032); // off: the width is free again
    EXPECT_FALSE(s.w.commandChecked(40032));
    s.w.resize(fitted + 150, 500);
    settle();
    EXPECT_EQ(s.w.width(), fitted + 150);
    // Turning the fit on again shrinks the window at once, from 150 pixels too wide back to the
    // fitted width.
    s.w.runCommand(40032);
    settle();
    EXPECT_TRUE(s.w.commandChecked(40032));
    EXPECT_EQ(s.w.width(), fitted);
}

TEST(MainWindowFrame, ABiggerFontWidensALockedWindow)
{
    StartupSettings startup;
    startup.flags.set(status::WindowFit, true);
    Shown s({}, &startup);
    // The left edge of column 77 is the width that a fitted view must show, so it serves as the
    // measure of the font's effect.
    const int before = s.w.editor().metrics.columnX[77];
    // The font command blocks in its dialog, so the dialog is handled by a timer that fires in the
    // dialog's event loop. A failed assertion in here leaves this function, not the test.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QFont bigger = s.w.view()->viewQFont();
        bigger.setPixelSize(bigger.pixelSize() + 4); // still narrower than the screen
        dialog->setCurrentFont(bigger);
        dialog->accept();
    });
    s.w.runCommand(40031);
    settle();
    KXEdit* view = s.w.view();
    const int column77 = s.w.editor().metrics.columnX[77];
    ASSERT_GT(column77, before);
    // The window keeps room for the vertical scroll bar. With an empty document the bar is hidden,
    // and the viewport takes that room too.
    EXPECT_EQ(view->viewport()->width(), column77 + view->verticalScrollBarWidth()); // the bar is hidden
    // The lock must move to the new width, or the window would stay held at the one for the old
    // font.
    EXPECT_EQ(s.w.minimumWidth(), s.w.width());
    EXPECT_EQ(s.w.maximumWidth(), s.w.width());
}

// A window fit that widens the window is a size change made from inside a
// size change; the view must still end up at the new width.
TEST(MainWindowFrame, WindowFitThatWidensLeavesNoHorizontalRange)
{
    test::TempDir dir;
    // The 1600 bytes make the vertical scroll bar appear, so the viewport below is exactly as wide
    // as column 77 asks, without the bar's room.
    const std::string file = dir.write("a.bin", std::string(16 * 100, 'x'));
    StartupSettings startup;
    startup.flags.set(status::WindowFit, true);
    // The window is built directly because its frame has to be placed before it is first shown.
    // The null pointer means there is no settings store.
    MainWindow w(nullptr, &startup);
    // The four numbers are edges, not sizes: 540 - 40 gives the width of 500.
    w.placeFrame(WindowRect{40, 40, 540, 440}); // 500 wide: narrower than the fit
    w.loadFromCommandLine(file);
    w.show();
    settle();
    KXEdit* view = w.view();
    const int column77 = w.editor().metrics.columnX[77];
    EXPECT_GT(w.width(), 500);
    EXPECT_EQ(view->viewport()->width(), column77);
    EXPECT_EQ(w.editor().view.clientWidth, column77);
    // A view that kept the narrower width from before the fit would still offer a horizontal range
    // to scroll.
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(w.editor().view.firstColumn, 0);
    w.editor().doc.modifiedBalance = 0;
}

TEST(MainWindowFrame, TheRestoredRectangleIsTheOuterFrame)
{
    MainWindow w;
    w.placeFrame(WindowRect{0, 0, 700, 480});
    w.show();
    settle();
    // With left and top at 0, the edges 700 and 480 are also the width and height. The comparison
    // uses frameGeometry, so a title bar counts as part of the 480.
    EXPECT_EQ(w.frameGeometry(), QRect(0, 0, 700, 480));
    EXPECT_EQ(w.normalFrame(), (WindowRect{0, 0, 700, 480}));
}

TEST(MainWindowFrame, MaximizedIsTrackedThroughMinimizeAndRestore)
{
    Shown s;
    StatusFlags& flags = s.w.editor().flags;
    s.w.showMaximized();
    settle();
    EXPECT_TRUE(flags.has(status::Maximized));
    s.w.showMinimized();
    settle();
    // Minimizing must not clear the flag, so that a window minimized from the maximized state is
    // still known as maximized.
    EXPECT_TRUE(flags.has(status::Maximized));
    s.w.showMaximized();
    settle();
    EXPECT_TRUE(flags.has(status::Maximized));
    s.w.showNormal();
    settle();
    // Going back to the normal state is what clears the flag.
    EXPECT_FALSE(flags.has(status::Maximized));
}

TEST(MainWindowFrame, AlwaysOnTopKeepsPlaceSizeAndFocus)
{
    Shown s;
    s.w.setGeometry(60, 70, 640, 420);
    settle();
    const QRect before = s.w.geometry();
    // QWidget::setWindowFlags hides a shown widget, so a change made that way would have to show
    // the window again. Visibility, geometry and focus are therefore checked after the command.
    s.w.runCommand(40041);
    settle();
    EXPECT_TRUE(s.w.commandChecked(40041));
    // The hint is read from the window handle, which tells what the shown window has and not just
    // what the widget was asked for.
    EXPECT_TRUE(s.w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(s.w.isVisible());
    EXPECT_EQ(s.w.geometry(), before);
    EXPECT_EQ(QApplication::focusWidget(), s.w.view());
    s.w.runCommand(40041);
    EXPECT_FALSE(s.w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(s.w.editor().flags.has(status::AlwaysOnTop));
}

TEST(MainWindowFrame, TheFocusComesBackAfterDeactivation)
{
    Shown s;
    // This command puts the focus in the search box, so coming back to the view would be noticed
    // as wrong.
    s.w.runCommand(40046);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), s.w.searchBox());
    QWidget other;
    other.show();
    other.activateWindow();
    settle();
    s.w.activateWindow();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), s.w.searchBox());
    // The accelerator table must return along with the focus, or the keys would act on the
    // document while the box has the caret.
    EXPECT_EQ(s.w.acceleratorTable(), kOtherAccelerators);
}

TEST(MainWindowCommands, ReloadAsksOnlyWhetherToReload)
{
    test::TempDir dir;
    const std::string file = dir.write("a.bin", "abcdef");
    Shown s(file);
    test::pressKey(s.w, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    ASSERT_NE(s.w.editor().doc.modifiedBalance, 0);
    QString asked;
    // One answer is queued. A save question shown before the reload question would use it up, and
    // its text would end up in asked.
    answerNextBox(QMessageBox::Yes, &asked);
    s.w.runCommand(40036);
    EXPECT_EQ(asked, QString::fromStdString(file + " を再読み込みしますか？"));
    // The typed digit had turned the first byte into 'A', so the lower-case letter shows that the
    // edit was thrown away.
    EXPECT_EQ(s.w.editor().doc.bytes()[0], 'a');
    EXPECT_EQ(s.w.editor().doc.modifiedBalance, 0);
}

TEST(MainWindowCommands, ExitAsksToSaveAndCancelKeepsTheWindow)
{
    test::TempDir dir;
    const std::string file = dir.write("a.bin", "abcdef");
    Shown s(file);
    test::pressKey(s.w, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    // Cancel stops the exit and keeps the edit. The second exit therefore asks again, and No
    // closes the window without writing the file.
    answerNextBox(QMessageBox::Cancel);
    s.w.runCommand(40003);
    settle();
    EXPECT_TRUE(s.w.isVisible());
    answerNextBox(QMessageBox::No);
    s.w.runCommand(40003);
    settle();
    EXPECT_FALSE(s.w.isVisible());
    EXPECT_EQ(test::readFile(file), "abcdef");
}

TEST(MainWindowStartup, APatchFileOpensAsDataWhileDirectExecutionIsOff)
{
    test::TempDir dir;
    const std::string file = dir.write("fix.pat", "FILENAME a.bin\r\n");
    Shown s(file);
    EXPECT_EQ(s.w.windowTitle(), QString::fromStdString("Kestrix - " + file));
    // The 14 characters and the line end of 2 bytes are loaded as they stand, which makes 16. A
    // patch run would not have opened the file itself under its own path.
    EXPECT_EQ(s.w.editor().doc.length, 16);
}

TEST(MainWindowStartup, AFileThatCannotBeReadIsReportedBeforeTheWindowShows)
{
    test::TempDir dir;
    MainWindow w;
    QString text;
    // The value starts as true, so the check fails if the box never appears.
    bool shownDuringBox = true;
    // Here the function holds a strong pointer to itself, unlike in answerNextBox. It stays alive
    // through the retries, and the cycle has to be cut by hand at the end.
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [&, attempt] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // The timer gets a copy of the function, and the copy holds the shared pointer as
            // well.
            QTimer::singleShot(10, *attempt);
            return;
        }
        text = box->text();
        shownDuringBox = w.isVisible();
        box->accept();
    };
    QTimer::singleShot(0, *attempt);
    const std::string missing = dir.path() + "/no such file.bin";
    // The call returns after the box has been closed, so text and shownDuringBox are set by then.
    w.loadFromCommandLine(missing);
    *attempt = nullptr; // it held itself
    EXPECT_FALSE(shownDuringBox);
    EXPECT_EQ(text,
              QString::fromStdString("ファイルオープンに失敗しました。\n" + missing + "\nファイルが見つかりません。"));
    // A failed load leaves the window untitled, with no path taken over from the missing file.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kestrix"));
    EXPECT_TRUE(w.editor().doc.path.empty());
}

} // namespace
} // namespace kx
