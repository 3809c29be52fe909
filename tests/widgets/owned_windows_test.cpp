// The windows over the main window close on Escape as each one always has
// (the properties window on a plain Escape only, the checksum window with
// any modifiers, stopping a run that is still going), and the main window
// takes the activation back.

#include "editor/qt/kx_edit.h"
#include "fakes/temp_dir.h"
#include "shell/command_ids.h"
#include "shell/qt/checksum_window.h"
#include "shell/qt/properties_window.h"
#include "widgets/event_wait.h"
#include "widgets/shown_main_window.h"

#include <QApplication>
#include <QPointer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(OwnedWindows, EscapeClosesThemAsEachOneHasAndGivesTheMainWindowBackItsActivation)
{
    struct Case {
        const char* name;
        int command;
        std::size_t fileBytes;
        Qt::KeyboardModifiers mods;
        bool closes;
    };
    const Case cases[] = {
        {"properties, Escape", cmd::Properties, 16, Qt::NoModifier, true},
        {"properties, Shift+Escape", cmd::Properties, 16, Qt::ShiftModifier, false},
        {"checksums done, Escape", cmd::Checksums, 16, Qt::NoModifier, true},
        {"checksums done, Shift+Escape", cmd::Checksums, 16, Qt::ShiftModifier, true},
        {"checksums running, Escape", cmd::Checksums, std::size_t(96) << 20, Qt::NoModifier, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::ShownMainWindow s(dir.write("data.bin", std::string(c.fileBytes, 'k')));
        s.w.runCommand(c.command);
        QWidget* opened = c.command == cmd::Properties ? static_cast<QWidget*>(openPropertiesWindow())
                                                       : static_cast<QWidget*>(openChecksumWindow());
        ASSERT_NE(opened, nullptr);
        QPointer<QWidget> window = opened;
        test::settle();
        if (c.command == cmd::Checksums) {
            if (c.fileBytes > 16)
                ASSERT_TRUE(checksumRunning());
            else
                ASSERT_TRUE(test::waitUntil([] { return !checksumRunning(); }));
        }
        QWidget* target = window->focusWidget() ? window->focusWidget() : window.data();
        QTest::keyClick(target, Qt::Key_Escape, c.mods);
        if (!c.closes) {
            test::settle();
            EXPECT_TRUE(window && window->isVisible());
            delete window.data();
            continue;
        }
        ASSERT_TRUE(test::waitUntil([&] { return !window; }));
        // A run stopped by the close leaves the document free at once.
        EXPECT_FALSE(checksumRunning());
        s.w.runCommand(cmd::SelectAll);
        EXPECT_TRUE(s.w.editor().view.hasSelection());
        EXPECT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == &s.w; }));
    }
}

} // namespace
} // namespace kx
