// The main window with its toolbar, drops, patch windows and the deletion
// of the settings plugged in.

#include "shell/qt/main_window.h"

#include "editor/qt/kx_edit.h"
#include "fakes/memory_settings.h"
#include "fakes/temp_dir.h"
#include "modal_script.h"
#include "patch/qt/patch_window.h"
#include "shell/qt/status_bar.h"
#include "shell/qt/toolbar_strip.h"
#include "widgets/event_wait.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace kx {
namespace {

using test::settle;

// sendEvent runs the handlers before it returns and goes to `target` whatever has the focus.
// `text` is what the key inserts, so the caller gives both: Qt::Key_4 with "4".
void typeKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// Drags local files onto the window and drops them; answers whether the
// window took the drag when it entered.
bool dropFiles(MainWindow& w, const std::vector<std::string>& paths)
{
    // The enter and the drop hold just a pointer to this data, so it lives until both have been
    // sent.
    QMimeData mime;
    QList<QUrl> urls;
    for (const std::string& p : paths)
        urls << QUrl::fromLocalFile(QString::fromStdString(p));
    mime.setUrls(urls);
    const QPointF at(200, 200);
    // The enter comes first because QApplication passes a later drop to the widget that accepted
    // the enter.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    // A refused drag ends here without a drop. True therefore means that the drag was taken, not
    // that a file was opened.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    settle();
    return true;
}

// A main window that is shown, active and focused on its view, with an optional settings store
// that must outlive it.
struct Shown {
    MainWindow w;
    explicit Shown(SettingsStore* store = nullptr) : w(store)
    {
        w.show();
        w.activateWindow();
        w.view()->setFocus();
        settle();
    }
    ~Shown()
    {
        // Some tests end with typed, unsaved bytes. This body runs before `w` is destroyed, so the
        // balance is zero by then.
        w.editor().doc.modifiedBalance = 0;
        // The current patch window is shared by the whole program; one left open would still be
        // current in the next test.
        if (PatchWindow* p = PatchWindow::current())
            delete p;
    }
};

TEST(MainWindowToolbar, ButtonsFollowTheEditCommands)
{
    Shown s;
    const Toolbar& bar = s.w.strip()->toolbar();
    // State 2 is the button with nothing to act on, 0 the usable one: typing turns undo from 2 to
    // 0, and undoing swaps the two buttons.
    EXPECT_EQ(bar.button(2).state, 2); // undo
    typeKey(s.w.view(), Qt::Key_4, QStringLiteral("4"));
    settle();
    EXPECT_EQ(bar.button(2).state, 0);
    EXPECT_EQ(bar.button(3).state, 2); // redo
    s.w.runCommand(40006);
    settle();
    EXPECT_EQ(bar.button(2).state, 2);
    EXPECT_EQ(bar.button(3).state, 0);
}

TEST(MainWindowToolbar, StripSignalsReachTheCommandsAndTheStatusBar)
{
    Shown s;
    ToolbarStrip* strip = s.w.strip();
    // The signals are emitted by hand, without a mouse, and the help text is read back with no
    // settling in between.
    emit strip->commandHelpRequested(40004);
    EXPECT_EQ(s.w.statusBarWidget()->partText(0), QStringLiteral("ファイルを開く"));
    emit strip->helpTextRequested(QStringLiteral(" "));
    EXPECT_EQ(s.w.statusBarWidget()->partText(0), QStringLiteral(" "));
    // Makes the starting value certain, so that the true seen below can come only from the
    // command.
    ASSERT_FALSE(s.w.editor().doc.editProhibited);
    emit strip->commandChosen(40020);
    settle();
    EXPECT_TRUE(s.w.editor().doc.editProhibited);
}

TEST(MainWindowToolbar, DropdownPicturesFollowTheMenuCommands)
{
    Shown s;
    ToolbarStrip* strip = s.w.strip();
    auto picture = [&](int button) {
        // One pixel is cut from every side, so a change in the button's outermost edge does not
        // count as a new picture.
        const QRect r = strip->buttonGeometry(button).adjusted(1, 1, -1, -1);
        return strip->grab(r).toImage();
    };
    struct Case {
        int button, command;
    };
    // The order matters: a command that picks what is already chosen would leave the picture the
    // same, so the commands for one button differ from one to the next.
    for (Case c : {Case{7, 40029}, Case{7, 40030}, Case{7, 40027}, Case{10, 40017}, Case{10, 40019}, Case{10, 40018}}) {
        const QImage before = picture(c.button);
        s.w.runCommand(c.command);
        settle();
        EXPECT_NE(picture(c.button), before) << c.command;
        EXPECT_TRUE(s.w.commandChecked(c.command)) << c.command;
    }
}

TEST(MainWindowDrops, FirstFileOpensAndNothingIsTakenWhileAPatchWindowIsOpen)
{
    test::TempDir dir;
    const std::string first = dir.write("first.bin", "abc");
    const std::string second = dir.write("second.bin", "defg");
    const std::string third = dir.write("third.bin", "hijkl");
    Shown s;
    EXPECT_TRUE(s.w.acceptDrops());
    ASSERT_TRUE(dropFiles(s.w, {first, second, third}));
    EXPECT_EQ(s.w.editor().doc.path, first);
    // The files have 3, 4 and 5 bytes, so the length also tells which one was loaded.
    EXPECT_EQ(s.w.editor().doc.length, 3);

    s.w.runCommand(40037);
    settle();
    ASSERT_NE(PatchWindow::current(), nullptr);
    EXPECT_FALSE(dropFiles(s.w, {second}));
    EXPECT_EQ(s.w.editor().doc.path, first);
}

TEST(MainWindowDrops, ModifiedDocumentAsksFirstAndCancelKeepsIt)
{
    test::TempDir dir;
    const std::string dropped = dir.write("dropped.bin", "xyz");
    Shown s;
    typeKey(s.w.view(), Qt::Key_4, QStringLiteral("4"));
    settle();
    QString asked;
    // Set up before the drop, since the question opens during it and the script answers from its
    // timer.
    test::ModalScript script({test::ModalScript::press(QMessageBox::Cancel, &asked)});
    ASSERT_TRUE(dropFiles(s.w, {dropped}));
    settle();
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_TRUE(s.w.editor().doc.path.empty());
    // The one typed byte is still the whole document, and the dropped path is not left waiting.
    EXPECT_EQ(s.w.editor().doc.length, 1);
    EXPECT_TRUE(s.w.editor().doc.pendingPath.empty());
}

TEST(MainWindowSettings, DeletingThemClosesAtOnceWithoutTheSaveQuestion)
{
    test::MemorySettings store;
    store.putDword("StatusFlags", 0x1E800);
    Shown s(&store);
    typeKey(s.w.view(), Qt::Key_4, QStringLiteral("4"));
    settle();
    // Without a modified document the missing save question would prove nothing.
    ASSERT_TRUE(s.w.editor().doc.isModified());
    // Only the deletion's own question comes; an unexpected save question
    // would be recorded.
    test::ModalScript script({test::ModalScript::press(QMessageBox::Yes)});
    s.w.runCommand(40039);
    settle();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(script.unexpected().empty());
    EXPECT_FALSE(s.w.isVisible());
    EXPECT_FALSE(store.key);
}

TEST(MainWindowSettings, AnsweringNoToTheDeletionKeepsEverything)
{
    test::MemorySettings store;
    store.putDword("StatusFlags", 0x1E800);
    Shown s(&store);
    test::ModalScript script({test::ModalScript::press(QMessageBox::No)});
    s.w.runCommand(40039);
    settle();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(s.w.isVisible());
    EXPECT_TRUE(store.key);
    // Refusing must also leave the later saving of the settings switched on.
    EXPECT_TRUE(s.w.editor().settingsSaveEnabled);
}

} // namespace
} // namespace kx
