// The checksum window over the main window: the digests of the selection
// with their copy buttons, a run that can be stopped, and a document that
// cannot change while the run reads it.

#include "shell/qt/checksum_window.h"

#include "editor/qt/kx_edit.h"
#include "fakes/temp_dir.h"
#include "shell/command_ids.h"
#include "shell/qt/main_window.h"
#include "widgets/event_wait.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace kx {
namespace {

using test::settle;

struct Opened {
    test::TempDir dir;
    MainWindow w;
    explicit Opened(const std::string& bytes)
    {
        w.show();
        w.loadFromCommandLine(dir.write("data.bin", bytes));
        w.view()->setFocus();
        settle();
    }
    ~Opened()
    {
        if (ChecksumWindow* c = openChecksumWindow())
            delete c;
        w.editor().doc.modifiedBalance = 0;
    }
    void select(std::int32_t s, std::int32_t e)
    {
        ViewState& v = w.editor().view;
        v.setCaretOffset(e);
        v.selectionAnchor = v.selectionStart = v.previousSelectionStart = s;
        v.selectionEnd = v.previousSelectionEnd = e;
    }
};

TEST(ChecksumWindow, ShowsTheSelectionsDigestsAndCopiesThem)
{
    Opened o("xx123456789yy");
    o.select(2, 11);
    o.w.runCommand(cmd::Checksums);
    ChecksumWindow* c = openChecksumWindow();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), c);
    // Centred over the main window, frame over frame.
    EXPECT_LE((c->frameGeometry().center() - o.w.frameGeometry().center()).manhattanLength(), 1);
    KX_EXPECT_EVENTUALLY_EQ(c->stateLabel()->text(), QStringLiteral("完了"));
    EXPECT_EQ(c->findChild<QLabel*>(QStringLiteral("range"))->text(),
              QStringLiteral("対象: 選択範囲 00000002-0000000A (9 bytes)"));
    EXPECT_EQ(c->digestField(DigestKind::Crc32)->text(), QStringLiteral("cbf43926"));
    EXPECT_EQ(c->digestField(DigestKind::Sha256)->text(),
              QStringLiteral("15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225"));
    c->copyButton(DigestKind::Sha256)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c->digestField(DigestKind::Sha256)->text());
    // A second request while it is open opens nothing new.
    o.w.runCommand(cmd::Checksums);
    EXPECT_EQ(openChecksumWindow(), c);
    c->stopButton()->click(); // now it closes the window
    EXPECT_TRUE(test::waitUntil([&] { return !openChecksumWindow(); }));
}

TEST(ChecksumWindow, ARunCanBeStoppedAndTheDocumentWaitsForIt)
{
    Opened o(std::string(std::size_t(96) << 20, 'k'));
    o.w.runCommand(cmd::Checksums);
    ChecksumWindow* c = openChecksumWindow();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->findChild<QLabel*>(QStringLiteral("range"))->text(),
              QStringLiteral("対象: ファイル全体 (100663296 bytes)"));
    ASSERT_TRUE(c->running());
    // Commands that would change the bytes under the run are refused.
    o.w.runCommand(cmd::SelectAll);
    o.w.runCommand(cmd::Delete);
    EXPECT_EQ(o.w.editor().doc.length, 96 << 20);
    c->stopButton()->click();
    KX_EXPECT_EVENTUALLY_EQ(c->stateLabel()->text(), QStringLiteral("中止しました"));
    EXPECT_TRUE(c->digestField(DigestKind::Md5)->text().isEmpty());
    EXPECT_FALSE(c->copyButton(DigestKind::Md5)->isEnabled());
    EXPECT_FALSE(c->running());
    c->close();
    EXPECT_TRUE(test::waitUntil([&] { return !openChecksumWindow(); }));
    o.w.runCommand(cmd::SelectAll);
    EXPECT_TRUE(o.w.editor().view.hasSelection());
}

} // namespace
} // namespace kx
