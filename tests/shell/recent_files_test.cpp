/*
 * Covers the list of recently used files together with the File menu that mirrors it. The first
 * tests drive addRecentFile and clearRecentFiles directly and compare both the slots and the menu
 * lines, since the two must change together. The OpenRecentFile tests then run a real Editor on
 * recording fakes, where loading or saving a file reports its path through the shell back into the
 * same list. That loop matters because the list can shift while openRecentFile is still at work.
 */
#include "shell/recent_files.h"

#include "editor/editor.h"
#include "fakes/recording_prompts.h"
#include "fakes/recording_shell.h"
#include "fakes/test_editor.h"
#include "shell/command_ids.h"
#include "shell/command_state.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::TempDir;

// The File menu as a list of "id text" lines, separators as "-".
std::vector<std::string> menuLines(const RecentFiles& r)
{
    std::vector<std::string> lines;
    for (const MenuItem& item : r.fileMenu.items())
        lines.push_back(item.separator() ? "-" : std::to_string(item.command) + " " + item.text);
    return lines;
}

std::vector<std::string> recentLines(const RecentFiles& r)
{
    // Cuts out what lies between the fixed items and Exit, so the separator that comes with the
    // entries is included. With no entries the menu has 10 lines, both ends of the range fall on
    // position 9 and the result is empty.
    auto all = menuLines(r);
    return std::vector<std::string>(all.begin() + kFirstRecentPosition, all.end() - 1);
}

std::vector<std::string> slots(const RecentFiles& r)
{
    return std::vector<std::string>(r.recentFiles.begin(), r.recentFiles.end());
}

RecentFiles listOf(std::initializer_list<const char*> oldestFirst)
{
    // Each call puts its path on top, so the last argument ends up in slot 0.
    RecentFiles r;
    for (const char* p : oldestFirst)
        addRecentFile(r, p);
    return r;
}

TEST(RecentFiles, StartsEmptyWithTheMenuAsTheResourceMakesIt)
{
    RecentFiles r;
    EXPECT_EQ(r.recentCount, 0);
    // Position 9 holds Exit while the list is empty; the first recent item takes that position and
    // pushes Exit down behind a new separator.
    EXPECT_EQ(menuLines(r).size(), 10u);
    EXPECT_EQ(menuLines(r)[8], "-");
    EXPECT_EQ(menuLines(r)[9], "40003 終了(&X)");
}

TEST(RecentFiles, TheFirstFileBringsItsItemAndTheSeparatorAboveExit)
{
    RecentFiles r = listOf({"/data/a.bin"});
    EXPECT_EQ(r.recentCount, 1);
    EXPECT_EQ(r.fileMenu.positionOf(40042), 9);
    EXPECT_EQ(recentLines(r), std::vector<std::string>({"40042 &1 /data/a.bin", "-"}));
    EXPECT_EQ(menuLines(r).back(), "40003 終了(&X)");
}

TEST(RecentFiles, NewestComesFirstAndEachItemHasItsPlace)
{
    RecentFiles r = listOf({"/a", "/b", "/c"});
    EXPECT_EQ(slots(r), std::vector<std::string>({"/c", "/b", "/a", ""}));
    EXPECT_EQ(recentLines(r), std::vector<std::string>({"40042 &1 /c", "40043 &2 /b", "40044 &3 /a", "-"}));
    // Command ids follow the slot and not the file: /a had 40042 when it was added and has 40044
    // after two more.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r.fileMenu.positionOf(kFirstRecentCommand + i), kFirstRecentPosition + i);
}

TEST(RecentFiles, TheSameFileInAnotherCaseMovesUpWithTheNewCase)
{
    // Paths are compared without regard to case. The old entry in slot 2 is taken out before the
    // new spelling goes on top, so the count stays at 3 and no file is listed twice.
    RecentFiles r = listOf({"/data/A.bin", "/b", "/c"});
    addRecentFile(r, "/DATA/a.BIN");
    EXPECT_EQ(r.recentCount, 3);
    EXPECT_EQ(slots(r), std::vector<std::string>({"/DATA/a.BIN", "/c", "/b", ""}));
    EXPECT_EQ(recentLines(r), std::vector<std::string>({"40042 &1 /DATA/a.BIN", "40043 &2 /c", "40044 &3 /b", "-"}));
}

TEST(RecentFiles, AddingTheTopOneAgainChangesNothingButItsCase)
{
    RecentFiles r = listOf({"/b", "/a"});
    addRecentFile(r, "/A");
    EXPECT_EQ(slots(r), std::vector<std::string>({"/A", "/b", "", ""}));
    EXPECT_EQ(recentLines(r), std::vector<std::string>({"40042 &1 /A", "40043 &2 /b", "-"}));
}

TEST(RecentFiles, AFifthFilePushesTheOldestOut)
{
    RecentFiles r = listOf({"/1", "/2", "/3", "/4", "/5"});
    // Four slots are the limit; /1 drops out and the ids end at 40045.
    EXPECT_EQ(r.recentCount, 4);
    EXPECT_EQ(slots(r), std::vector<std::string>({"/5", "/4", "/3", "/2"}));
    EXPECT_EQ(recentLines(r),
              std::vector<std::string>({"40042 &1 /5", "40043 &2 /4", "40044 &3 /3", "40045 &4 /2", "-"}));
}

TEST(RecentFiles, AnEmptyPathDoesNothing)
{
    RecentFiles r = listOf({"/a"});
    addRecentFile(r, "");
    EXPECT_EQ(slots(r), std::vector<std::string>({"/a", "", "", ""}));
    // One item and its separator, so no blank line was added to the menu.
    EXPECT_EQ(recentLines(r).size(), 2u);
}

TEST(RecentFiles, MenuTextsNumberTheItemsAndShowAmpersandsAsThemselves)
{
    struct Case {
        int slot;
        const char* path;
        const char* want;
    };
    // The number shown is the slot plus one, with its own & as the mnemonic. Each & in the path is
    // doubled, or the menu would take it for a mnemonic too: a&&b becomes a&&&&b.
    const Case cases[] = {
        {0, "/data/a.bin", "&1 /data/a.bin"},
        {3, "/x", "&4 /x"},
        {1, "/R&D/a&&b", "&2 /R&&D/a&&&&b"},
        {2, "/データ/日本.bin", "&3 /データ/日本.bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recentMenuText(c.slot, c.path), c.want) << c.path;
}

TEST(RecentFiles, ClearingTakesItemsAndSeparatorOut)
{
    RecentFiles r = listOf({"/a", "/b"});
    clearRecentFiles(r);
    EXPECT_EQ(r.recentCount, 0);
    EXPECT_EQ(slots(r), std::vector<std::string>(4));
    // Comparing with a fresh object shows that the separator went as well; one left behind would
    // stand directly below the fixed one.
    EXPECT_EQ(menuLines(r), menuLines(RecentFiles{}));
}

// A main window that keeps its list through the editor's notifications.
struct Shell : test::RecordingShell {
    RecentFiles* recent = nullptr;
    void addRecentFile(const std::string& p) override
    {
        // The base call keeps the fake's record of the notification. The next call needs its kx::
        // because the member of the same name hides the free function here.
        RecordingShell::addRecentFile(p);
        kx::addRecentFile(*recent, p);
    }
};

// Members are built in the order they are declared, and commands and ed take references to earlier
// ones, so the order must stay. Attaching ed has to wait for the constructor body, as ed itself
// needs commands first.
struct Fixture {
    TempDir dir;
    test::RecordingPrompts prompts;
    Shell shell;
    CommandState commands{shell};
    Editor ed{prompts, commands};
    RecentFiles recent;
    Fixture()
    {
        shell.recent = &recent;
        commands.attach(ed);
    }
};

// Follows directly after the path in the message, hence the line break at its start.
constexpr char kMissing[] = "\r\nこのファイルは存在しません。MRUリストから削除しました。";

TEST(OpenRecentFile, LoadsTheFileAndMovesItToTheTop)
{
    Fixture f;
    std::string a = f.dir.write("a.bin", "AB");
    addRecentFile(f.recent, a);
    addRecentFile(f.recent, "/b");
    // Slot 1 is the older file; loading it reports the path to the shell, which moves it above /b.
    openRecentFile(f.ed, f.recent, 1);
    EXPECT_EQ(f.ed.doc.path, a);
    EXPECT_EQ(f.ed.doc.length, 2);
    EXPECT_TRUE(f.prompts.messages.empty());
    EXPECT_EQ(slots(f.recent), std::vector<std::string>({a, "/b", "", ""}));
}

TEST(OpenRecentFile, RemovingTheOnlyEntryTakesItsItemAndSeparatorUntilOneIsAddedAgain)
{
    Fixture f;
    std::string gone = f.dir.file("gone.bin");
    addRecentFile(f.recent, gone);
    openRecentFile(f.ed, f.recent, 0);
    ASSERT_EQ(f.prompts.messages.size(), 1u);
    EXPECT_EQ(f.prompts.messages[0].text, gone + kMissing);
    EXPECT_EQ(f.prompts.messages[0].style, unsigned(MbIconWarning));
    EXPECT_EQ(f.recent.recentCount, 0);
    EXPECT_EQ(menuLines(f.recent), menuLines(RecentFiles{}));
    EXPECT_EQ(f.ed.doc.path, "");

    // A new first entry must bring the separator back, as it did in the untouched menu.
    addRecentFile(f.recent, "/again");
    EXPECT_EQ(recentLines(f.recent), std::vector<std::string>({"40042 &1 /again", "-"}));
    EXPECT_EQ(menuLines(f.recent).back(), "40003 終了(&X)");
}

TEST(OpenRecentFile, RemovingAMiddleEntryRenumbersTheRest)
{
    Fixture f;
    for (const char* p : {"/c", "/gone", "/a"})
        addRecentFile(f.recent, f.dir.file(p + 1));
    f.dir.write("a", "");
    f.dir.write("c", "");
    // Slot 1 has no file behind it, so it is dropped and c moves up from &3 to &2.
    openRecentFile(f.ed, f.recent, 1);
    EXPECT_EQ(f.recent.recentCount, 2);
    EXPECT_EQ(slots(f.recent), std::vector<std::string>({f.dir.file("a"), f.dir.file("c"), "", ""}));
    EXPECT_EQ(recentLines(f.recent),
              std::vector<std::string>({"40042 &1 " + f.dir.file("a"), "40043 &2 " + f.dir.file("c"), "-"}));
}

TEST(OpenRecentFile, CancelAtTheSaveQuestionChangesNothing)
{
    Fixture f;
    addRecentFile(f.recent, f.dir.file("gone"));
    // A balance other than zero makes the document count as modified, which brings up the save
    // question.
    f.ed.doc.modifiedBalance = 1;
    f.prompts.answers = {Answer::Cancel};
    openRecentFile(f.ed, f.recent, 0);
    // A second message would mean that the missing file was looked at, and its entry dropped, in
    // spite of the cancel.
    EXPECT_EQ(f.prompts.messages.size(), 1u); // only the question
    EXPECT_EQ(f.recent.recentCount, 1);
}

TEST(OpenRecentFile, AnEmptySlotDoesNothing)
{
    Fixture f;
    addRecentFile(f.recent, "/a");
    openRecentFile(f.ed, f.recent, 2);
    EXPECT_TRUE(f.prompts.messages.empty());
    EXPECT_EQ(f.recent.recentCount, 1);
}

TEST(OpenRecentFile, SavingAtTheQuestionStillOpensTheChosenFile)
{
    Fixture f;
    std::string wanted = f.dir.write("wanted.bin", "W");
    addRecentFile(f.recent, wanted);
    addRecentFile(f.recent, "/other");
    f.ed.doc.modifiedBalance = 1;
    f.prompts.answers = {Answer::Yes};
    f.prompts.fileAnswers = {f.dir.file("saved.bin")};
    // The slots go from /other, wanted to saved, /other, wanted during the save. Slot 1 is then
    // /other, so the path has to be taken before the question is asked; reading the slot
    // afterwards would open the wrong file.
    openRecentFile(f.ed, f.recent, 1); // the save puts saved.bin on top and moves wanted.bin down
    EXPECT_EQ(f.ed.doc.path, wanted);
    EXPECT_EQ(f.recent.recentFiles[0], wanted);
    EXPECT_EQ(f.recent.recentFiles[1], f.dir.file("saved.bin"));
}

} // namespace
} // namespace kx
