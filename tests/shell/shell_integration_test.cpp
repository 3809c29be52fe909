/*
 * Runs openDroppedFiles and deleteSettings against real files in a temporary folder and a
 * TestEditor whose prompts are scripted. A test that expects a question queues the answer in
 * prompts.answers before the call, because the question is put and answered inside it. Afterwards
 * prompts.messages shows what was asked, and the document, the posted commands or the disk show
 * what was done.
 */
#include "shell/shell_integration.h"

#include "editor/document_io.h"
#include "fakes/temp_dir.h"
#include "fakes/test_editor.h"
#include "platform/settings_file.h"
#include "shell/command_ids.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kx {
namespace {

using test::TestEditor;

// stat succeeds for folders too, so this serves for store.folder() as well as store.path().
bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

TEST(DroppedFiles, OnlyTheFirstOfSeveralIsOpened)
{
    test::TempDir dir;
    std::string first = dir.write("first.bin", "ABC");
    std::string second = dir.write("second.bin", "DEFG");
    TestEditor t;
    // All three files are on disk before the call, so their order in the list alone decides which
    // is opened.
    openDroppedFiles(t.ed, {first, second, dir.write("third.bin", "H")});
    EXPECT_EQ(t.ed.doc.path, first);
    EXPECT_EQ(t.bytes(), (std::vector<std::uint8_t>{'A', 'B', 'C'}));
    EXPECT_TRUE(t.prompts.messages.empty());
}

TEST(DroppedFiles, ModifiedDocumentAsksFirstAndCancelKeepsItAndForgetsThePath)
{
    test::TempDir dir;
    std::string dropped = dir.write("dropped.bin", "XYZ");
    TestEditor t;
    t.setBytes("keep");
    // Marks the document as modified without a real edit; setBytes is not relied on for that.
    t.ed.doc.modifiedBalance = 1;
    t.prompts.answers = {Answer::Cancel};
    openDroppedFiles(t.ed, {dropped});
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_EQ(t.prompts.messages[0].style & kButtonMask, unsigned(MbYesNoCancel));
    EXPECT_EQ(t.bytes(), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    // Cancel has to drop the waiting path as well as keep the bytes.
    EXPECT_TRUE(t.ed.doc.pendingPath.empty());
    EXPECT_TRUE(t.ed.doc.isUntitled());

    // The document is still modified after Cancel, so the same drop asks again; No discards
    // "keep".
    t.prompts.answers = {Answer::No};
    openDroppedFiles(t.ed, {dropped});
    EXPECT_EQ(t.ed.doc.path, dropped);
    EXPECT_EQ(t.bytes(), (std::vector<std::uint8_t>{'X', 'Y', 'Z'}));
}

TEST(DroppedFiles, SavingFirstStillOpensTheDroppedFile)
{
    test::TempDir dir;
    std::string dropped = dir.write("dropped.bin", "XYZ");
    TestEditor t;
    t.setBytes("mine");
    t.ed.doc.modifiedBalance = 1;
    t.prompts.answers = {Answer::Yes};
    // An untitled document needs a name before it can be saved; this answers the file dialog.
    t.prompts.fileAnswers = {dir.file("saved.bin")};
    openDroppedFiles(t.ed, {dropped});
    // The old bytes must be written before the dropped file replaces them, and the path must not
    // stay at saved.bin.
    EXPECT_EQ(dir.read("saved.bin"), "mine");
    EXPECT_EQ(t.ed.doc.path, dropped);
    EXPECT_EQ(t.bytes(), (std::vector<std::uint8_t>{'X', 'Y', 'Z'}));
}

TEST(DroppedFiles, PatchFileGoesToThePatchWindowWhenTheSettingsSaySo)
{
    test::TempDir dir;
    std::string patch = dir.write("fix.pat", "not bytes to edit");
    TestEditor t;
    t.setBytes("doc");
    t.ed.flags.set(status::PatDirectExecute, true);
    openDroppedFiles(t.ed, {patch});
    // The command is posted, not run, so the path waits in pendingPath and the open document stays
    // as it was.
    EXPECT_EQ(t.shell.postedCommands, std::vector<int>{cmd::PatchApply});
    EXPECT_EQ(t.ed.doc.pendingPath, patch);
    EXPECT_TRUE(t.ed.doc.isUntitled());

    t.ed.flags.set(status::PatDirectExecute, false);
    openDroppedFiles(t.ed, {patch});
    EXPECT_EQ(t.ed.doc.path, patch); // opened as bytes like any file
    // Still the one command from the first drop; the second posted none.
    EXPECT_EQ(t.shell.postedCommands.size(), 1u);
}

TEST(DeletingSettings, NoKeepsEverything)
{
    test::TempDir dir;
    SettingsFile store(dir.file("Tarnwick"));
    dir.write("Tarnwick/Kestrix.conf", "[Software\\Tarnwick\\Kestrix]\n");
    TestEditor t;
    t.prompts.answers = {Answer::No};
    EXPECT_FALSE(deleteSettings(t.ed, &store));
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    // The question names the file that goes.
    EXPECT_EQ(t.prompts.messages[0].text, "設定を保持している設定ファイル「" + store.path() +
                                              "」を削除してKestrixを終了します。\r\nよろしいですか？");
    // The second button, No, is the default, so a bare Enter keeps the settings.
    EXPECT_EQ(t.prompts.messages[0].style, unsigned(MbYesNo | MbIconWarning | MbDefButton2));
    EXPECT_TRUE(exists(store.path()));
    EXPECT_TRUE(t.ed.settingsSaveEnabled);
}

TEST(DeletingSettings, AStoreWithoutAFileIsNamedPlainly)
{
    TestEditor t;
    t.prompts.answers = {Answer::No};
    // With no store there is no path to quote, so the question leaves out the bracketed name.
    EXPECT_FALSE(deleteSettings(t.ed, nullptr));
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_EQ(t.prompts.messages[0].text,
              "設定を保持している設定ファイルを削除してKestrixを終了します。\r\nよろしいですか？");
}

TEST(DeletingSettings, YesRemovesTheFileAndTheFolderOnlyWhenEmpty)
{
    struct Case {
        bool otherFile;
        bool keyExists;
    };
    // The last case has no settings file at all: deleting still counts as done and returns true.
    for (Case c : {Case{false, true}, Case{true, true}, Case{false, false}}) {
        test::TempDir dir;
        SettingsFile store(dir.file("Tarnwick"));
        if (c.keyExists)
            dir.write("Tarnwick/Kestrix.conf", "[Software\\Tarnwick\\Kestrix]\n\"FontHeight\"=dword:00000010\n");
        if (c.otherFile)
            dir.write("Tarnwick/Other.conf", "x");
        TestEditor t;
        t.setBytes("unsaved");
        // Gives a normal close something to ask about, so the single message counted below proves
        // that step is skipped.
        t.ed.doc.modifiedBalance = 1;
        t.prompts.answers = {Answer::Yes};
        EXPECT_TRUE(deleteSettings(t.ed, &store)) << c.otherFile << c.keyExists;
        EXPECT_FALSE(exists(store.path()));
        EXPECT_EQ(exists(store.folder()), c.otherFile);
        // Saving is turned off so that closing does not write the deleted settings again.
        EXPECT_FALSE(t.ed.settingsSaveEnabled);
        // No save question: the window closes at once.
        EXPECT_EQ(t.prompts.messages.size(), 1u);
    }
}

} // namespace
} // namespace kx
