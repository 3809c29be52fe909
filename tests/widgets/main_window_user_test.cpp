// The main window driven as a user drives it: menus opened from the menu
// bar, files dropped on its children, the keys that ask for the context menu.

#include "shown_main_window.h"

#include "fakes/temp_dir.h"
#include "modal_script.h"
#include "shell/frame_layout.h"
#include "shell/qt/search_box.h"
#include "shell/qt/status_bar.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace kx {
namespace {

using test::settle;
using test::ShownMainWindow;

std::string statusHelp(MainWindow& w) { return w.statusBarWidget()->partText(0).toStdString(); }

// Opens the menus down to the one that holds the item, from the menu bar,
// as Alt and the arrow keys do; answers the item's own menu.
QMenu* openMenusTo(MainWindow& w, QAction* item)
{
    std::vector<QMenu*> chain;
    for (auto* m = qobject_cast<QMenu*>(item->parent()); m; m = qobject_cast<QMenu*>(m->parent()))
        chain.insert(chain.begin(), m);
    for (QAction* title : w.menuBar()->actions())
        if (title->menu() == chain.front())
            w.menuBar()->setActiveAction(title);
    settle();
    for (std::size_t i = 1; i < chain.size(); ++i) {
        chain[i - 1]->setActiveAction(chain[i]->menuAction());
        test::pressKey(chain[i - 1], Qt::Key_Right);
        settle();
    }
    return chain.back();
}

TEST(MainWindowMenuHelp, AnItemReachedInAnOpenMenuShowsItsHelpText)
{
    ShownMainWindow s;
    const std::pair<int, const char*> cases[] = {
        {40001, "新規にファイルを作成"},
        {40004, "ファイルを開く"},
        {40025, "ファイル全体を選択"},
        {40041, "Kestrixを他のウィンドウより手前に表示"},
        {40047, " "}, // the version items
        {40049, " "},
    };
    for (const auto& [command, help] : cases) {
        SCOPED_TRACE(command);
        QAction* item = s.w.action(command);
        ASSERT_TRUE(item);
        QMenu* menu = openMenusTo(s.w, item);
        ASSERT_TRUE(menu->isVisible());
        s.w.statusBarWidget()->setPartText(0, QStringLiteral("-"));
        menu->setActiveAction(item);
        settle();
        EXPECT_EQ(statusHelp(s.w), help);
        // The menu bar's own titles clear it.
        s.w.menuBar()->setActiveAction(s.w.menuBar()->actions().at(2));
        settle();
        EXPECT_EQ(statusHelp(s.w), " ");
        s.w.menuBar()->setActiveAction(nullptr);
        for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
            popup->close();
        settle();
    }
}

// Runs `check` on the pop-up menu once one is open, then closes it; answers
// whether one opened.
bool onNextPopup(const std::function<void(QMenu*)>& check, const std::function<void()>& open)
{
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        seen = true;
        check(menu);
        menu->close();
    });
    poll.start(0);
    QTimer::singleShot(2000, &poll, &QTimer::stop);
    open();
    settle();
    return seen;
}

TEST(MainWindowContextMenu, ShiftF10OpensItAtTheCaretAndItsItemsShowTheirHelp)
{
    test::TempDir dir;
    ShownMainWindow s(dir.write("a.bin", std::string(100, 'x')));
    for (int i = 0; i < 3; ++i)
        test::pressKey(s.w.view(), Qt::Key_Down);
    QPoint at, caret;
    std::string help;
    const bool opened = onNextPopup(
        [&](QMenu* menu) {
            at = menu->pos();
            caret = s.w.view()->viewport()->mapToGlobal(s.w.view()->caretRect().bottomLeft());
            for (QAction* a : menu->actions())
                if (a->data().toInt() == 40025)
                    menu->setActiveAction(a);
            settle();
            help = statusHelp(s.w);
        },
        [&] { test::pressKey(s.w.view(), Qt::Key_F10, Qt::ShiftModifier); });
    ASSERT_TRUE(opened);
    EXPECT_EQ(at, caret);
    EXPECT_EQ(help, "ファイル全体を選択");
    EXPECT_EQ(statusHelp(s.w), " "); // closed
}

// Drags a drop's data onto a widget as the desktop does (enter, move, drop);
// answers whether the drop was taken.
bool dropOn(QWidget* target, QMimeData& mime)
{
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    settle();
    return drop.isAccepted();
}

// A file dragged from a file manager: its URL list with the bytes of the
// name escaped, and the same as text.
void fileDrag(QMimeData& mime, const std::string& escapedPath)
{
    const QByteArray url = QByteArray("file://") + QByteArray::fromStdString(escapedPath);
    mime.setData(QStringLiteral("text/uri-list"), url + "\r\n");
    mime.setText(QString::fromLatin1(url));
}

TEST(MainWindowDrops, AFileDroppedOnTheSearchBoxOrTheViewOpensAndIsNeverTyped)
{
    test::TempDir dir;
    const std::string a = dir.write("a.bin", "abc");
    const std::string b = dir.write("b.bin", "defg");
    ShownMainWindow s;
    test::ModalScript noMessage({});
    QMimeData first;
    fileDrag(first, a);
    EXPECT_TRUE(dropOn(s.w.searchBox()->lineEdit(), first));
    EXPECT_EQ(s.w.windowTitle().toStdString(), "Kestrix - " + a);
    EXPECT_EQ(s.w.searchBox()->lineEdit()->text().toStdString(), "");
    EXPECT_FALSE(s.w.commandEnabled(40012)); // the searches stay off
    QMimeData second;
    fileDrag(second, b);
    EXPECT_TRUE(dropOn(s.w.view()->viewport(), second));
    EXPECT_EQ(s.w.windowTitle().toStdString(), "Kestrix - " + b);
    // Plain text still drops into the box as text.
    QMimeData text;
    text.setText(QStringLiteral("abc"));
    dropOn(s.w.searchBox()->lineEdit(), text);
    EXPECT_EQ(s.w.searchBox()->lineEdit()->text().toStdString(), "abc");
    EXPECT_TRUE(noMessage.unexpected().empty());
}

TEST(MainWindowDrops, ANameThatIsNotUtf8OpensWithItsBytes)
{
    test::TempDir dir;
    const std::string path = dir.write("\xff\xfe-\x83\x65.bin", "xyz");
    std::string escaped = dir.file("");
    escaped += "%FF%FE-%83%65.bin";
    ShownMainWindow s;
    test::ModalScript noMessage({}); // a failed open would show one
    QMimeData mime;
    fileDrag(mime, escaped);
    EXPECT_TRUE(dropOn(&s.w, mime));
    EXPECT_TRUE(noMessage.unexpected().empty());
    EXPECT_EQ(s.w.editor().doc.path, path);
    EXPECT_EQ(s.w.editor().doc.length, 3);
}

// Whether a plain status part shows its whole text: the text starts 5
// pixels into the part and stops 2 before its edge.
bool partShowsWholeText(StatusBar* bar, int part)
{
    return bar->fontMetrics().horizontalAdvance(bar->partText(part)) + 7 <= bar->partRect(part).width();
}

TEST(MainWindowStatusParts, TheLongestPositionAndSizeTextsFitWhateverTheFont)
{
    test::TempDir dir;
    ShownMainWindow s(dir.write("a.bin", std::string(4096, 'x')));
    StatusBar* bar = s.w.statusBarWidget();
    s.w.runCommand(40025); // select all
    EXPECT_EQ(bar->partText(1).toStdString(), "00000000-00000FFF 1000(4096)bytes");
    EXPECT_TRUE(partShowsWholeText(bar, 1));
    for (int pixels : {0, 20, 28}) {
        SCOPED_TRACE(pixels);
        if (pixels) {
            QFont f = bar->font();
            f.setPixelSize(pixels);
            bar->setFont(f);
        }
        s.w.resize(s.w.width() + 1, s.w.height()); // the frame lays its parts out again
        settle();
        bar->setPartText(1, QString::fromLatin1(kLongestPositionText.data(), qsizetype(kLongestPositionText.size())));
        bar->setPartText(2, QString::fromLatin1(kLongestSizeText.data(), qsizetype(kLongestSizeText.size())));
        EXPECT_TRUE(partShowsWholeText(bar, 1));
        EXPECT_TRUE(partShowsWholeText(bar, 2));
        // The order holds: part 0, then 1, 2 and 3 ending 16 pixels short.
        const auto e = bar->partEdges();
        EXPECT_TRUE(e[0] < e[1] && e[1] < e[2] && e[2] < e[3]);
        EXPECT_EQ(e[3], s.w.centralWidget()->width() - 16);
    }
}

TEST(MainWindowKeys, CtrlShiftZRedoesAndCtrlQAsksTheSaveQuestionInTheViewAndTheSearchBox)
{
    test::TempDir dir;
    const std::string file = dir.write("a.bin", "abcd");
    ShownMainWindow s(file);
    const auto modified = [&] { return s.w.windowTitle().endsWith(QStringLiteral(" *")); };
    test::pressKey(s.w.view(), Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    ASSERT_TRUE(modified());
    QWidget* searchField = s.w.searchBox()->lineEdit();
    for (QWidget* target : {static_cast<QWidget*>(s.w.view()), searchField}) {
        SCOPED_TRACE(target == searchField ? "search box" : "view");
        target->setFocus();
        settle();
        test::pressKey(target, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(modified());
        test::pressKey(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(modified()); // redone
        // Ctrl+Q ends the program after the save question; Cancel keeps it.
        QString question;
        test::ModalScript script({test::ModalScript::press(QMessageBox::Cancel, &question)});
        test::pressKey(target, Qt::Key_Q, Qt::ControlModifier);
        settle();
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(question.contains(QString::fromStdString(file)));
        EXPECT_TRUE(s.w.isVisible());
    }
    EXPECT_EQ(s.w.menuBar()->actions().at(1)->menu()->actions().at(1)->text().toStdString(),
              "やり直しのやり直し(&R)\tCtrl+Y");
}

} // namespace
} // namespace kx
