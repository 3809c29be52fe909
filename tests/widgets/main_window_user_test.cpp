// The main window driven as a user drives it: menus opened from the menu
// bar, files dropped on its children, the keys that ask for the context menu.

#include "shown_main_window.h"

#include "fakes/temp_dir.h"
#include "shell/qt/status_bar.h"

#include <QMenu>
#include <QMenuBar>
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

} // namespace
} // namespace kx
