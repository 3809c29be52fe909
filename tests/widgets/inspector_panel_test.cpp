// The data inspector beside the view: it follows the caret, edits, undo and
// the character code; values typed into it are written; the window fit and
// the width lock count it; its switches are the menu's.

#include "shell/qt/inspector_panel.h"

#include "editor/qt/kx_edit.h"
#include "fakes/temp_dir.h"
#include "shell/command_ids.h"
#include "shell/qt/main_window.h"
#include "widgets/event_wait.h"
#include "widgets/shown_main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace kx {
namespace {

using test::settle;

using F = InspectorField;

struct WithInspector {
    test::TempDir dir;
    MainWindow w;
    explicit WithInspector(const std::string& bytes, const StartupSettings* startup = nullptr) : w(nullptr, startup)
    {
        w.loadFromCommandLine(dir.write("data.bin", bytes));
        w.show();
        settle();
        if (!w.editor().inspector.shown)
            w.runCommand(cmd::ShowInspector);
        w.view()->setFocus();
        settle();
    }
    ~WithInspector() { w.editor().doc.modifiedBalance = 0; }
    InspectorPanel& panel() { return *w.inspector(); }
};

TEST(InspectorPanel, FollowsTheCaretEditsUndoAndTheCharacterCode)
{
    WithInspector t(std::string("\x41\x82\xA0\x00\x00\xC0\x3F", 7));
    InspectorPanel& p = t.panel();
    ASSERT_TRUE(p.isVisible());
    EXPECT_TRUE(t.w.commandChecked(cmd::ShowInspector));
    KX_EXPECT_EVENTUALLY_EQ(p.shownText(F::Uint8), QStringLiteral("65"));
    EXPECT_EQ(p.offsetText(), QStringLiteral("00000000"));
    test::pressKey(t.w, Qt::Key_Right);
    KX_EXPECT_EVENTUALLY_EQ(p.offsetText(), QStringLiteral("00000001"));
    EXPECT_EQ(p.shownText(F::Character), QStringLiteral("あ"));
    EXPECT_EQ(p.shownText(F::CodePoint), QStringLiteral("U+3042"));
    // Typing a digit over the byte (overwrite mode) changes what is shown.
    test::pressKey(t.w, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    KX_EXPECT_EVENTUALLY_EQ(p.shownText(F::Uint8), QStringLiteral("114")); // 0x72
    t.w.runCommand(cmd::Undo);
    KX_EXPECT_EVENTUALLY_EQ(p.shownText(F::Uint8), QStringLiteral("130"));
    t.w.runCommand(cmd::CharCodeUnicode);
    KX_EXPECT_EVENTUALLY_EQ(p.shownText(F::CodePoint), QStringLiteral("U+8241"));
    // The byte order, from the menu and from the box.
    KX_EXPECT_EVENTUALLY_EQ(p.shownText(F::Uint16), QStringLiteral("41090")); // A0 82
    t.w.runCommand(cmd::InspectorBigEndian);
    KX_EXPECT_EVENTUALLY_EQ(p.shownText(F::Uint16), QStringLiteral("33440")); // 82 A0
    EXPECT_TRUE(p.endianBox()->isChecked());
    p.endianBox()->click();
    KX_EXPECT_EVENTUALLY_EQ(p.shownText(F::Uint16), QStringLiteral("41090"));
    EXPECT_FALSE(t.w.commandChecked(cmd::InspectorBigEndian));
    // At the end every value needs bytes that are not there.
    for (int i = 0; i < 6; ++i)
        test::pressKey(t.w, Qt::Key_Right);
    KX_EXPECT_EVENTUALLY_EQ(p.offsetText(), QStringLiteral("00000007"));
    EXPECT_EQ(p.shownText(F::Uint8), QStringLiteral("-"));
    EXPECT_EQ(p.shownText(F::Character), QStringLiteral("-"));
    t.w.runCommand(cmd::SelectAll); // a selection reads from its start
    KX_EXPECT_EVENTUALLY_EQ(p.offsetText(), QStringLiteral("00000000"));
    EXPECT_EQ(p.shownText(F::Uint8), QStringLiteral("65"));
}

TEST(InspectorPanel, AValueTypedAndEnteredIsOneUndoStepAndABadOneBeepsAndStays)
{
    WithInspector t(std::string("\x10\x11\x12\x13", 4));
    InspectorPanel& p = t.panel();
    p.editField(F::Uint16);
    QLineEdit* e = p.fieldEditor();
    ASSERT_TRUE(e->isVisible());
    EXPECT_EQ(e->text(), QStringLiteral("4368")); // 0x1110
    e->setText(QStringLiteral("0x1234"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(t.w.editor().doc.bytes()[0], 0x34);
    EXPECT_EQ(t.w.editor().doc.bytes()[1], 0x12);
    KX_EXPECT_EVENTUALLY_EQ(p.shownText(F::Uint16), QStringLiteral("4660"));
    EXPECT_TRUE(t.w.view()->hasFocus());
    // A value that does not fit changes nothing and stays for mending.
    p.editField(F::Uint8);
    e->setText(QStringLiteral("300"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(t.w.editor().doc.bytes()[0], 0x34);
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_FALSE(e->isVisible());
    t.w.runCommand(cmd::Undo);
    KX_EXPECT_EVENTUALLY_EQ(p.shownText(F::Uint16), QStringLiteral("4368"));
    EXPECT_FALSE(t.w.editor().doc.isModified());
    // The code point takes no value.
    p.editField(F::CodePoint);
    EXPECT_FALSE(e->isVisible());
}

TEST(InspectorPanel, TakesItsRoomBesideTheViewOnEitherSide)
{
    WithInspector t("abc");
    InspectorPanel& p = t.panel();
    KXEdit* view = t.w.view();
    EXPECT_EQ(p.width(), p.panelWidth());
    EXPECT_EQ(view->geometry().right() + 1, p.geometry().left());
    t.w.runCommand(cmd::InspectorOnLeft);
    settle();
    EXPECT_EQ(p.geometry().left(), 0);
    EXPECT_EQ(view->geometry().left(), p.panelWidth());
    // Hidden, it gives its room back to the view and the window.
    const int withPanel = t.w.width();
    t.w.runCommand(cmd::ShowInspector);
    settle();
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(view->geometry().left(), 0);
    EXPECT_EQ(t.w.width(), withPanel - p.panelWidth());
}

TEST(InspectorPanel, TheWindowFitAndTheWidthLockCountThePanel)
{
    StartupSettings startup;
    startup.flags.set(status::WindowFit, true);
    startup.viewFont.height = -8; // rows and panel within the test screen's width
    WithInspector t(std::string(64, 'x'), &startup);
    settle();
    KXEdit* view = t.w.view();
    const int column77 = t.w.editor().metrics.columnX[77];
    // The rows fit exactly beside the panel, and only the height can be dragged.
    EXPECT_EQ(view->viewport()->width(), column77 + view->verticalScrollBarWidth()); // the bar is hidden
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(t.w.minimumWidth(), t.w.width());
    EXPECT_EQ(t.w.maximumWidth(), t.w.width());
    const int fitted = t.w.width();
    t.w.resize(fitted + 150, 500);
    settle();
    EXPECT_EQ(t.w.width(), fitted);
    // Without the panel the fitted width is the panel's narrower.
    t.w.runCommand(cmd::ShowInspector);
    settle();
    EXPECT_EQ(t.w.width(), fitted - t.panel().panelWidth());
    EXPECT_EQ(view->viewport()->width(), column77 + view->verticalScrollBarWidth());
}

} // namespace
} // namespace kx
