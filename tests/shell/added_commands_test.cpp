// The replace and go-to commands stand beside the menus' own items without
// changing them: at the end of the search menu after a separator, with
// mnemonics of their own, ids apart, help texts, and keys in both tables.

#include "editor/view_input.h"
#include "shell/command_ids.h"
#include "shell/command_table.h"

#include <gtest/gtest.h>

#include <set>

namespace kx {
namespace {

// The letter after "&", upper-cased; 0 for none.
char mnemonicOf(const std::string& text)
{
    const std::size_t at = text.find('&');
    if (at == std::string::npos || at + 1 >= text.size())
        return 0;
    const char c = text[at + 1];
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

TEST(AddedCommands, EndTheSearchMenuAfterASeparatorWithUniqueMnemonics)
{
    const MenuBarMenu& search = menuBarTable()[2];
    ASSERT_EQ(search.title, "検索(&S)");
    ASSERT_EQ(search.entries.size(), 8u);
    EXPECT_EQ(search.entries[4].kind, MenuEntry::Kind::Popup); // the menu's own last entry stays where it was
    EXPECT_EQ(search.entries[5].kind, MenuEntry::Kind::Separator);
    EXPECT_EQ(search.entries[6].command, cmd::Replace);
    EXPECT_EQ(search.entries[6].text, "置換(&R)...\tCtrl+H");
    EXPECT_EQ(search.entries[7].command, cmd::GoTo);
    EXPECT_EQ(search.entries[7].text, "移動(&G)...\tCtrl+G");
    std::set<char> seen;
    for (const MenuEntry& e : search.entries) {
        const char m = mnemonicOf(e.text);
        if (m) {
            EXPECT_TRUE(seen.insert(m).second) << "mnemonic " << m << " twice";
        }
    }
}

TEST(AddedCommands, HaveIdsOutsideTheMenuResourcesRangesAndHelpTexts)
{
    for (int command : {cmd::Replace, cmd::GoTo}) {
        EXPECT_TRUE(command < 40001 || command > 40049) << command;
        EXPECT_NE(command, cmd::SearchBoxControl);
        EXPECT_NE(menuHelpText(command), " ") << command;
    }
    EXPECT_NE(menuHelpText(cmd::Replace), menuHelpText(cmd::GoTo));
}

TEST(AddedCommands, CtrlHAndCtrlGReachThemFromTheViewAndFromTheSearchBox)
{
    for (int table : {kViewAccelerators, kOtherAccelerators}) {
        EXPECT_EQ(acceleratorCommand(table, AcceleratorKey{'H', true, false, false}), cmd::Replace) << table;
        EXPECT_EQ(acceleratorCommand(table, AcceleratorKey{'G', true, false, false}), cmd::GoTo) << table;
        EXPECT_EQ(acceleratorCommand(table, AcceleratorKey{'H', true, true, false}), std::nullopt) << table;
    }
}

} // namespace
} // namespace kx
