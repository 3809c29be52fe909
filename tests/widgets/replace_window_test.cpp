// The replace window and the go-to dialog as a user meets them: opened by
// Ctrl+H and Ctrl+G from the view and from the search box, driven by keys,
// their effects saved, undone and shown in the status bar.

#include "core/replace_all.h"
#include "core/search_method.h"
#include "shell/qt/checksum_window.h"
#include "shell/qt/goto_dialog.h"
#include "shell/qt/main_window.h"
#include "shell/qt/replace_window.h"

#include "editor/qt/kx_edit.h"
#include "fakes/temp_dir.h"
#include "modal_script.h"
#include "shell/command_ids.h"
#include "shell/qt/search_box.h"
#include "shell/qt/status_bar.h"
#include "widgets/event_wait.h"
#include "widgets/shown_main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace kx {
namespace {

using test::settle;

// A key as the window system delivers it to the window with the focus, so
// that the accelerators and the buttons' mnemonics see it.
void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The focused widget serves only to find its window; the key goes to the window handle and Qt
    // passes it on from there.
    QWidget* target = QApplication::focusWidget();
    ASSERT_TRUE(target && target->window()->windowHandle());
    QTest::keyClick(target->window()->windowHandle(), Qt::Key(key), mods);
    settle();
}

// Unlike press, this sends the characters straight to the focused widget, so the right field must
// have the focus first.
void type(const QString& text)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_TRUE(target);
    QTest::keyClicks(target, text);
    settle();
}

// Finds the first visible top-level window of type T, or null. The visibility test matters because
// a closed window may still exist as a hidden widget.
template <typename T> T* openOf()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

TEST(ReplaceWindow, CtrlHOpensItOwnedAboveTheMainWindowFromTheViewAndTheSearchBox)
{
    test::TempDir dir;
    test::ShownMainWindow s(dir.write("a.bin", "abc"));
    press(Qt::Key_H, Qt::ControlModifier);
    ReplaceWindow* r = openOf<ReplaceWindow>();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->isModal());
    EXPECT_EQ(r->parentWidget(), &s.w);
    ASSERT_TRUE(r->windowHandle());
    // The transient parent is what tells the window system to keep this window above the main one;
    // the widget parent checked before covers ownership.
    EXPECT_EQ(r->windowHandle()->transientParent(), s.w.windowHandle());
    EXPECT_EQ(QApplication::focusWidget(), r->findBox());
    r->close();
    settle();
    // The replace window had the focus, so the main window is activated again before its search
    // box can receive keys.
    s.w.activateWindow();
    s.w.searchBox()->setFocus();
    settle();
    press(Qt::Key_H, Qt::ControlModifier);
    r = openOf<ReplaceWindow>();
    ASSERT_TRUE(r);
    r->close();
    settle();
}

TEST(ReplaceWindow, ReplaceAllByKeysSavesTheNewBytesAndCtrlZBringsTheOldOnes)
{
    test::TempDir dir;
    const std::string file = dir.write("a.bin", "xxabcxxABCxx");
    test::ShownMainWindow s(file);
    press(Qt::Key_H, Qt::ControlModifier);
    ReplaceWindow* r = openOf<ReplaceWindow>();
    ASSERT_TRUE(r);
    type(QStringLiteral("abc"));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), r->withBox());
    type(QStringLiteral("123456"));
    // Offscreen windows match no mnemonics; the button takes the key as a
    // focused button does (the end-to-end test presses Alt+L).
    r->replaceAllButton()->setFocus();
    press(Qt::Key_Space); // すべて置換
    // Both "abc" and "ABC" are hits, so the search ignores case here. Each grows from 3 to 6
    // bytes, and 12 + 2 * 3 gives 18.
    EXPECT_EQ(s.w.editor().doc.length, 18);
    EXPECT_EQ(s.w.statusBarWidget()->partText(0), QString::fromUtf8("2 箇所を置換しました"));
    // A run also puts both texts at the head of their boxes' lists.
    EXPECT_EQ(r->findBox()->itemText(0), QStringLiteral("abc"));
    EXPECT_EQ(r->withBox()->itemText(0), QStringLiteral("123456"));

    s.w.activateWindow();
    s.w.view()->setFocus();
    settle();
    // Must exist before Ctrl+S, because the save asks about overwriting in a modal box that blocks
    // until it is answered.
    test::ModalScript overwrite({test::ModalScript::press(QMessageBox::Ok)});
    press(Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(overwrite.finished());
    EXPECT_TRUE(overwrite.unexpected().empty());
    EXPECT_EQ(test::readFile(file), "xx123456xx123456xx");
    s.w.activateWindow();
    s.w.view()->setFocus();
    settle();
    // A single undo takes back both replacements, even after the file was saved.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.w.editor().doc.bytes()), 12), "xxabcxxABCxx");
    EXPECT_EQ(s.w.editor().doc.length, 12);
    r->close();
    settle();
}

TEST(ReplaceWindow, ReplaceStepsThroughTheHitsAndEditProhibitedGraysItsButtons)
{
    test::TempDir dir;
    test::ShownMainWindow s(dir.write("a.bin", "a-a-a"));
    Editor& ed = s.w.editor();
    press(Qt::Key_H, Qt::ControlModifier);
    ReplaceWindow* r = openOf<ReplaceWindow>();
    ASSERT_TRUE(r);
    type(QStringLiteral("a"));
    press(Qt::Key_Return); // 次を検索, from the find text
    EXPECT_EQ(ed.view.selectionStart, 0);
    r->replaceButton()->setFocus();
    // The replacement text was never filled in, so the hit at 0 is deleted: "a-a-a" becomes
    // "-a-a". The next hit, now at 1, is selected at once.
    press(Qt::Key_Space); // 置換
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ed.doc.bytes()), 4), "-a-a");
    EXPECT_EQ(ed.view.selectionStart, 1);
    EXPECT_TRUE(r->replaceButton()->isEnabled());
    s.w.runCommand(40020); // edit-prohibited
    r->activateWindow();
    press(Qt::Key_H, Qt::ControlModifier); // the window's own fields take no Ctrl+H ...
    s.w.runCommand(40210);                 // ... the command brings it back
    settle();
    // Only the buttons that change the document are disabled; searching stays possible.
    EXPECT_FALSE(r->replaceButton()->isEnabled());
    EXPECT_FALSE(r->replaceAllButton()->isEnabled());
    EXPECT_TRUE(r->findNextButton()->isEnabled());
    s.w.runCommand(40020);
    r->close();
    settle();
}

TEST(ReplaceWindow, OverTwoHundredFiftySixMiBAProgressShowsAndItsCancelLeavesTheDocumentAsItWas)
{
    test::TempDir dir;
    test::ShownMainWindow s(dir.write("a.bin", "x"));
    Editor& ed = s.w.editor();
    // Just past the threshold, so the progress shows while the test uses little more memory than
    // it must.
    const auto size = std::int32_t(kReplaceProgressThreshold + 4096);
    // Storage and length are set directly instead of by an edit, so the undo journal stays empty
    // and the document unmodified for the checks at the end.
    ASSERT_TRUE(ed.doc.resizeStorage(size));
    ed.doc.length = size;
    // One hit every half chunk, so the search meets hits all through the document. The bound at +
    // 4 keeps the last copy inside the buffer.
    for (std::int32_t at = 0; at + 4 <= size; at += std::int32_t(kReplaceChunk) / 2)
        std::memcpy(ed.doc.bytes() + at, "abcd", 4);
    press(Qt::Key_H, Qt::ControlModifier);
    ReplaceWindow* r = openOf<ReplaceWindow>();
    ASSERT_TRUE(r);
    type(QStringLiteral("abcd"));
    // Two bytes longer than the hit, so a replacement that took effect would change the length and
    // move the later hits.
    r->withBox()->lineEdit()->setText(QStringLiteral("abcdef"));
    bool sawProgress = false;
    // Returns false for a dialog that is not the progress and true once it has cancelled the one
    // it waits for.
    test::ModalScript cancel({[&](QWidget* w) {
        auto* progress = qobject_cast<QProgressDialog*>(w);
        if (!progress)
            return false;
        sawProgress = true;
        progress->cancel();
        return true;
    }});
    r->replaceAllButton()->click();
    settle();
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(cancel.unexpected().empty());
    EXPECT_EQ(ed.doc.length, size);
    EXPECT_EQ(std::memcmp(ed.doc.bytes(), "abcd", 4), 0);
    // The second hit still at its old offset shows that the first did not grow by two bytes.
    EXPECT_EQ(std::memcmp(ed.doc.bytes() + kReplaceChunk / 2, "abcd", 4), 0);
    EXPECT_TRUE(ed.journal.undo.empty());
    EXPECT_FALSE(ed.doc.isModified());
    r->close();
    settle();
}

TEST(ReplaceWindow, GoesWithTheMainWindowThatOwnsIt)
{
    test::TempDir dir;
    // Held by pointer so that the main window can be destroyed in the middle of the test.
    auto s = std::make_unique<test::ShownMainWindow>(dir.write("a.bin", "abc"));
    press(Qt::Key_H, Qt::ControlModifier);
    // A QPointer turns null when its object is destroyed, which is what the last line checks; a
    // plain pointer would dangle.
    QPointer<ReplaceWindow> r = openOf<ReplaceWindow>();
    ASSERT_TRUE(r);
    r->activateWindow();
    settle();
    s.reset();
    settle();
    EXPECT_TRUE(r.isNull());
}

TEST(GotoDialog, CtrlGWithAnOffsetAndALengthSelectsTheRangeShownInTheStatusBar)
{
    test::TempDir dir;
    test::ShownMainWindow s(dir.write("a.bin", std::string(64, 'z')));
    press(Qt::Key_G, Qt::ControlModifier);
    GotoDialog* g = openOf<GotoDialog>();
    ASSERT_TRUE(g);
    EXPECT_EQ(QApplication::focusWidget(), g->startBox());
    type(QStringLiteral("0x10"));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), g->secondField());
    type(QStringLiteral("#20"));
    press(Qt::Key_Return);
    EXPECT_FALSE(openOf<GotoDialog>());
    // Start 0x10 is 16 and "#20" is a decimal length, so the last byte is 16 + 20 - 1 = 35, or
    // 0x23. The length is shown in hex and then in decimal: 14(20).
    EXPECT_EQ(s.w.statusBarWidget()->partText(1), QStringLiteral("00000010-00000023 14(20)bytes"));

    // An error beeps, keeps the dialog and selects the text to mend.
    s.w.activateWindow();
    s.w.searchBox()->setFocus();
    settle();
    press(Qt::Key_G, Qt::ControlModifier);
    g = openOf<GotoDialog>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->startBox()->itemText(0), QStringLiteral("0x10"));
    // Read as hex this is 65, beyond the 64 bytes of the file. Read as decimal it would have been
    // a valid offset.
    type(QStringLiteral("41"));
    press(Qt::Key_Return);
    EXPECT_EQ(openOf<GotoDialog>(), g);
    EXPECT_EQ(g->startBox()->lineEdit()->selectedText(), QStringLiteral("41"));
    // The refused jump leaves the earlier selection as it was.
    EXPECT_EQ(s.w.editor().view.selectionStart, 0x10);
    // The start is valid now, so the error falls on the second field and its text is the one
    // selected.
    g->startBox()->lineEdit()->setText(QStringLiteral("8"));
    g->secondField()->setText(QStringLiteral("zz"));
    press(Qt::Key_Return);
    EXPECT_EQ(openOf<GotoDialog>(), g);
    EXPECT_EQ(g->secondField()->selectedText(), QStringLiteral("zz"));
    g->secondField()->setText(QStringLiteral("9"));
    // The second field now means the last offset, included in the range: 8 to 9 is two bytes.
    // Taken as a length, 9 would have reached 0x10.
    g->endChoice()->setChecked(true);
    g->goButton()->click();
    settle();
    EXPECT_FALSE(openOf<GotoDialog>());
    EXPECT_EQ(s.w.statusBarWidget()->partText(1), QStringLiteral("00000008-00000009 2(2)bytes"));
}

// Selects the bytes from start up to but not including end; equal values mean no selection. The
// caret is moved first and the selection fields are written after it, so these values are the ones
// that stay.
void selectRange(MainWindow& w, std::int32_t start, std::int32_t end)
{
    ViewState& v = w.editor().view;
    v.setCaretOffset(end);
    v.selectionAnchor = v.selectionStart = v.previousSelectionStart = start;
    v.selectionEnd = v.previousSelectionEnd = end;
}

TEST(ReplaceWindow, ASelectionScopeIsTakenOnChoosingItAndOnReopeningAndItsEndFollowsTheReplacements)
{
    test::TempDir dir;
    test::ShownMainWindow s(dir.write("a.bin", "abababab"));
    selectRange(s.w, 2, 6);
    ReplaceWindow* r = showReplaceWindow(s.w);
    auto* scope = r->findChild<QRadioButton*>(QStringLiteral("scopeSelection"));
    auto* label = r->findChild<QLabel*>(QStringLiteral("scopeRange"));
    ASSERT_TRUE(scope && label);
    EXPECT_TRUE(label->text().isEmpty()); // the whole file needs no range
    scope->setChecked(true);
    // The label names the last byte of the scope, while scopeEnd in the request is one past it: 5
    // against 6.
    EXPECT_EQ(label->text(), QStringLiteral("00000002-00000005"));
    EXPECT_EQ(r->request().scopeStart, 2);
    EXPECT_EQ(r->request().scopeEnd, 6);
    // Two "a" in the scope, each two bytes longer afterwards: the end moves on.
    r->findBox()->lineEdit()->setText(QStringLiteral("a"));
    r->withBox()->lineEdit()->setText(QStringLiteral("xyz"));
    r->replaceAllButton()->click();
    // The hits at 2 and 4 each grow from 1 to 3 bytes, so the scope's end goes from 6 to 10 and
    // the label shows 9. The "a" at 0 and at 6 lie outside and stay.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.w.editor().doc.bytes()), 12), "abxyzbxyzbab");
    EXPECT_EQ(label->text(), QStringLiteral("00000002-00000009"));
    // Reopened with no selection: the scope is empty, and says so.
    selectRange(s.w, 3, 3);
    // The open window is used again, and showing it takes the selection afresh.
    EXPECT_EQ(showReplaceWindow(s.w), r);
    EXPECT_EQ(label->text(), QString::fromUtf8("(選択なし)"));
    selectRange(s.w, 0, 1);
    showReplaceWindow(s.w);
    EXPECT_EQ(label->text(), QStringLiteral("00000000-00000000"));
    r->close();
    settle();
}

TEST(ReplaceWindow, FromTheTopIsClearedByAHitSoTheNextOneFollowsIt)
{
    test::TempDir dir;
    test::ShownMainWindow s(dir.write("a.bin", "xaxa"));
    ReplaceWindow* r = showReplaceWindow(s.w);
    auto* fromTop = r->findChild<QCheckBox*>(QStringLiteral("fromTop"));
    ASSERT_TRUE(fromTop);
    fromTop->setChecked(true);
    r->findBox()->lineEdit()->setText(QStringLiteral("a"));
    r->findNextButton()->click();
    EXPECT_EQ(s.w.editor().view.selectionStart, 1);
    // Were the box still checked, the next search would start at the top and find offset 1 again
    // instead of 3.
    EXPECT_FALSE(fromTop->isChecked());
    r->findNextButton()->click();
    EXPECT_EQ(s.w.editor().view.selectionStart, 3);
    r->close();
    settle();
}

TEST(ReplaceWindow, OpensWithTheEditorsSearchMethodOrStringSearchForJump)
{
    // Search methods of the editor and the radio button each should choose. A jump has nothing to
    // replace, so it falls back to the string search.
    const std::pair<std::int32_t, const char*> cases[] = {
        {SearchString, "methodString"},
        {SearchStringExactCase, "methodExactCase"},
        {SearchHexData, "methodData"},
        {SearchJump, "methodString"},
    };
    for (const auto& [method, button] : cases) {
        SCOPED_TRACE(button);
        test::TempDir dir;
        test::ShownMainWindow s(dir.write("a.bin", "a"));
        // Set before the window opens, as that is when it takes the method over.
        s.w.editor().searchMethod = method;
        ReplaceWindow* r = showReplaceWindow(s.w);
        auto* chosen = r->findChild<QRadioButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(chosen);
        EXPECT_TRUE(chosen->isChecked());
        EXPECT_EQ(r->request().method, method == SearchJump ? SearchString : method);
        r->close();
        settle();
    }
}

TEST(ReplaceWindow, ChangesAndFindsNothingWhileAChecksumRunReadsTheDocument)
{
    test::TempDir dir;
    // At 96 MiB the checksum run lasts long enough to be still going when the buttons are clicked.
    test::ShownMainWindow s(dir.write("a.bin", std::string(std::size_t(96) << 20, 'k')));
    ReplaceWindow* r = showReplaceWindow(s.w);
    r->findBox()->lineEdit()->setText(QStringLiteral("k"));
    r->withBox()->lineEdit()->setText(QStringLiteral("kk"));
    s.w.runCommand(cmd::Checksums);
    ASSERT_TRUE(checksumRunning());
    r->findNextButton()->click();
    r->replaceButton()->click();
    r->replaceAllButton()->click();
    EXPECT_FALSE(s.w.editor().view.hasSelection());
    // One replaced "k" would already have made the document longer.
    EXPECT_EQ(s.w.editor().doc.length, 96 << 20);
    EXPECT_EQ(r->findBox()->count(), 0); // not even remembered
    // The checksum window goes first, while the main window and its document still exist.
    delete openChecksumWindow();
    r->close();
    settle();
}

} // namespace
} // namespace kx
