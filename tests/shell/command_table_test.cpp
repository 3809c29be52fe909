/*
 * Checks the fixed tables behind the menus and keys: the menu bar with its positions, gray states
 * and marks, the help texts, the file menu with recent files put in, and the keys of each
 * accelerator table. Two helpers search the menu tree by command id, so that tests of an item's
 * properties do not depend on its place. Many ids and texts are written out as literals, so a
 * renumbered constant or a moved item fails here instead of passing along with the table.
 */
#include "shell/command_table.h"

#include "editor/view_input.h"
#include "shell/command_ids.h"
#include "shell/recent_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace kx {
namespace {

// Searches depth first and goes into popups, but matches only items, so the id of a popup or
// separator is not found. The result points into the given entries, or is null when no item has
// the command.
const MenuEntry* findEntry(const std::vector<MenuEntry>& entries, int command)
{
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Kind::Item && e.command == command)
            return &e;
        if (e.kind == MenuEntry::Kind::Popup)
            if (const MenuEntry* inner = findEntry(e.entries, command))
                return inner;
    }
    return nullptr;
}

// Takes the first match over the whole menu bar. The pointer outlives this call, so it relies on
// menuBarTable returning a table that stays in place.
const MenuEntry* findAnywhere(int command)
{
    for (const MenuBarMenu& m : menuBarTable())
        if (const MenuEntry* e = findEntry(m.entries, command))
            return e;
    return nullptr;
}

TEST(MenuBar, MenusAndPositionsAreAsTheResourceLaysThemOut)
{
    const auto& menus = menuBarTable();
    // The loop below indexes five menus, so a wrong count has to stop the test.
    ASSERT_EQ(menus.size(), 5u);
    const char* titles[] = {"ファイル(&F)", "編集(&E)", "検索(&S)", "設定(&C)", "その他(&O)"};
    // The resource's items, then the menu with ours (checksums; replace and
    // go to; the inspector's switches).
    const std::size_t specified[] = {10, 12, 5, 12, 3};
    // The differences from the specified counts are one separator plus our items: 14 - 12 is a
    // separator and one item, 8 - 5 a separator and two, 16 - 12 a separator and three.
    const std::size_t sizes[] = {10, 14, 8, 16, 3};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(menus[i].title, titles[i]);
        ASSERT_EQ(menus[i].entries.size(), sizes[i]) << titles[i];
        // Items of our own come only after the specified ones, behind a separator.
        if (sizes[i] > specified[i]) {
            // Counting from 0, the specified count is also the index of the first entry after
            // them: in the edit menu, entry 12.
            EXPECT_EQ(menus[i].entries[specified[i]].kind, MenuEntry::Kind::Separator) << titles[i];
        }
    }
    // The search menu's own last entry stays where it was.
    EXPECT_EQ(menus[2].entries[4].kind, MenuEntry::Kind::Popup);
    const MenuEntry& copyAsText = menus[1].entries[kCopyAsTextPosition];
    EXPECT_EQ(copyAsText.kind, MenuEntry::Kind::Popup);
    EXPECT_EQ(copyAsText.text, "テキスト形式でコピー(&E)");
    EXPECT_EQ(copyAsText.entries.size(), 4u);
    // Positions that the enabling or a later item depends on.
    struct Place {
        // Both count from 0, and separators take up positions. In the search menu the separator is
        // at 5, which puts replace at 6 and go to at 7.
        std::size_t menu, position;
        int command;
        const char* text;
    };
    const Place places[] = {
        {0, 2, 40036, "再読み込み(&R)"},
        {0, 9, 40003, "終了(&X)"},
        {1, 7, 40016, "削除(&D)\tDel"},
        {1, 11, 40026, "プロパティ(&O)...\tAlt+Enter"},
        {2, 2, 40015, "先頭から検索(&T)\tCtrl+F3"},
        {2, 6, cmd::Replace, "置換(&R)...\tCtrl+H"},
        {2, 7, cmd::GoTo, "移動(&G)...\tCtrl+G"},
        {3, 3, 40032, "ウィンドウフィット(&I)"},
        {3, 9, 40035, "「送る」メニューにKestrixを追加(&S)"},
        {3, 11, 40020, "編集禁止(&W)\tCtrl+E"},
        {4, 2, 40039, "レジストリ削除(&R)"},
    };
    for (const Place& p : places) {
        const MenuEntry& e = menus[p.menu].entries[p.position];
        EXPECT_EQ(e.command, p.command) << p.text;
        EXPECT_EQ(e.text, p.text);
    }
    for (std::size_t position : {5u, 8u})
        EXPECT_EQ(menus[0].entries[position].kind, MenuEntry::Kind::Separator);
}

TEST(MenuBar, OnlyReloadAndTheSearchesStartGrayed)
{
    std::set<int> grayed;
    // A std::function and not auto, because the lambda calls itself by name for the popups.
    std::function<void(const std::vector<MenuEntry>&)> walk = [&](const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& e : entries) {
            if (e.kind == MenuEntry::Kind::Popup)
                walk(e.entries);
            else if (e.kind == MenuEntry::Kind::Item && e.grayed)
                grayed.insert(e.command);
        }
    };
    for (const MenuBarMenu& m : menuBarTable())
        walk(m.entries);
    // Comparing the whole set also catches an item that is gray when it should not be.
    EXPECT_EQ(grayed, (std::set<int>{40036, 40012, 40013, 40015}));
}

TEST(MenuBar, MarksAreRadioForModesAndChecksForSwitches)
{
    // The two runs of ids are the character codes and the search methods, where one choice
    // excludes the others.
    for (int command = 40017; command <= 40019; ++command)
        EXPECT_TRUE(findAnywhere(command)->radio) << command;
    for (int command = 40027; command <= 40030; ++command)
        EXPECT_TRUE(findAnywhere(command)->radio) << command;
    // Switches that stand alone: they take a check mark, and must not be drawn as one of a group.
    for (int command : {40020, 40032, 40033, 40034, 40040, 40041}) {
        EXPECT_TRUE(findAnywhere(command)->checkable) << command;
        EXPECT_FALSE(findAnywhere(command)->radio) << command;
    }
    EXPECT_FALSE(findAnywhere(40031)->checkable);
    EXPECT_EQ(findAnywhere(40047)->text, "Kestrix - Build No.011");
    EXPECT_EQ(findAnywhere(40024)->text, "&C言語配列");
}

TEST(MenuBar, TheCharacterCodePopUpEndsWithUtf8AndEucJpUnderUniqueMnemonics)
{
    const MenuEntry& popup = menuBarTable()[3].entries[0];
    ASSERT_EQ(popup.text, "文字コード(&C)");
    // The empty text stands for the separator between the first three modes and the two added
    // ones.
    const std::vector<std::string> texts = {"&ASCII", "&Shift-JIS", "&Unicode", "", "UTF-&8", "&EUC-JP"};
    ASSERT_EQ(popup.entries.size(), texts.size());
    std::set<char> mnemonics;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const MenuEntry& e = popup.entries[i];
        if (texts[i].empty()) {
            EXPECT_EQ(e.kind, MenuEntry::Kind::Separator);
            continue;
        }
        EXPECT_EQ(e.text, texts[i]);
        EXPECT_TRUE(e.radio) << e.text;
        const std::size_t amp = e.text.find('&');
        ASSERT_NE(amp, std::string::npos);
        // insert reports false for a letter already taken. Upper case makes the comparison ignore
        // case, as menus do; the letters here are A, S, U, 8 and E.
        EXPECT_TRUE(mnemonics.insert(char(std::toupper(e.text[amp + 1]))).second) << e.text;
        // Each item chooses its mode, and its mode names it back.
        const int mode = int(i < 3 ? i : i - 1);
        // The separator at index 3 has no mode, so the entries behind it count one less: UTF-8 at
        // index 4 is mode 3, and EUC-JP at 5 is mode 4.
        EXPECT_EQ(e.command, cmd::charCodeCommand(mode));
        EXPECT_EQ(cmd::charCodeModeOfCommand(e.command), mode);
    }
    EXPECT_EQ(menuHelpText(cmd::CharCodeUtf8), "文字コードをUTF-8に設定");
    EXPECT_EQ(menuHelpText(cmd::CharCodeEucJp), "文字コードをEUC-JPに設定");
    // The popup's own id is no mode, and -1 says so.
    EXPECT_EQ(cmd::charCodeModeOfCommand(cmd::CharCode), -1);
    // Outside the specified ids.
    EXPECT_GT(cmd::CharCodeUtf8, 40049);
    EXPECT_GT(cmd::CharCodeEucJp, 40049);
}

TEST(MenuBar, TheFileMenuShowsTheRecentFilesAtPositionNine)
{
    RecentFiles recent;
    addRecentFile(recent, "/a.bin");
    addRecentFile(recent, "/b&c.bin");
    const auto entries = fileMenuEntries(recent.fileMenu);
    // The ten fixed entries, two files and one more separator make 13. The files take position 9,
    // and the exit item that was there moves to 12.
    ASSERT_EQ(entries.size(), 13u);
    // The file added last comes first. Its ampersand is doubled so that the menu shows it instead
    // of taking the next letter as a mnemonic.
    EXPECT_EQ(entries[9].text, "&1 /b&&c.bin");
    EXPECT_EQ(entries[9].command, 40042);
    EXPECT_EQ(entries[10].text, "&2 /a.bin");
    EXPECT_EQ(entries[11].kind, MenuEntry::Kind::Separator);
    EXPECT_EQ(entries[12].command, 40003);
}

TEST(MenuHelp, EveryCommandInRangeHasItsTextOthersOneSpace)
{
    const std::pair<int, const char*> cases[] = {
        {40001, "新規にファイルを作成"},
        {40011, "検索方法を指定"},
        {40014, "文字コードを指定"},
        {40030, "検索方法を指定"},
        {40034, "*.pat拡張子のファイルを開いた時、パッチ実行ウィンドウを開くかの設定"},
        {40039, "Kestrixの設定を削除して終了"},
        {40045, "指定のファイルを開く"},
        {40046, " "},
        {40047, " "},
        {40049, " "},
        {40000, " "},
        {0, " "},
    };
    for (const auto& [command, text] : cases)
        EXPECT_EQ(menuHelpText(command), text) << command;
    // Covers the ids between the samples above, so that a gap in the help texts cannot go unseen.
    for (int command = 40001; command <= 40045; ++command)
        EXPECT_NE(menuHelpText(command), " ") << command;
}

TEST(Accelerators, TheTablesAsFocusSwitchesThem)
{
    auto ctrl = [](int key) { return AcceleratorKey{key, true, false, false}; };
    struct Case {
        AcceleratorKey key;
        // The command for the key when the view has the focus and when something else has it. The
        // clipboard keys, select all and Ctrl+F have none in the second table, which leaves those
        // keys to the control that has the focus.
        std::optional<int> view, other;
    };
    const Case cases[] = {
        {ctrl('A'), 40025, std::nullopt},
        {ctrl('C'), 40009, std::nullopt},
        {ctrl('V'), 40010, std::nullopt},
        {ctrl('X'), 40008, std::nullopt},
        {ctrl('F'), 40046, std::nullopt},
        {ctrl('E'), 40020, 40020},
        {ctrl('N'), 40001, 40001},
        {ctrl('O'), 40004, 40004},
        {ctrl('S'), 40005, 40005},
        {ctrl('Y'), 40007, 40007},
        {ctrl('Z'), 40006, 40006},
        {AcceleratorKey{kKeyF3, false, false, false}, 40012, 40012},
        {AcceleratorKey{kKeyF3, false, true, false}, 40013, 40013},
        {ctrl(kKeyF3), 40015, 40015},
        {AcceleratorKey{kKeyReturn, false, false, true}, 40026, 40026},
        // Keys no table of the menus uses: redo and the end of the program.
        {AcceleratorKey{'Z', true, true, false}, 40007, 40007},
        {ctrl('Q'), 40003, 40003},
        // Modifiers match exactly.
        {AcceleratorKey{'C', true, true, false}, std::nullopt, std::nullopt},
        {AcceleratorKey{'C', false, false, false}, std::nullopt, std::nullopt},
        {AcceleratorKey{kKeyReturn, false, false, false}, std::nullopt, std::nullopt},
        {AcceleratorKey{kKeyF3, true, true, false}, std::nullopt, std::nullopt},
        {ctrl('B'), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each key is tried in both tables, so a key meant for one of them is also shown to be
        // absent from the other.
        EXPECT_EQ(acceleratorCommand(kViewAccelerators, c.key), c.view) << c.key.key;
        EXPECT_EQ(acceleratorCommand(kOtherAccelerators, c.key), c.other) << c.key.key;
        EXPECT_EQ(acceleratorCommand(0, c.key), std::nullopt) << "no table in force";
    }
}

} // namespace
} // namespace kx
