// Items of our own keep the menus usable from the keyboard and explained in
// the status bar: each mnemonic is unique in its menu, and every command
// outside the specified ids has a help text of its own.

#include "shell/command_ids.h"
#include "shell/command_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>

namespace kx {
namespace {

// The character after a single "&" (a doubled one is a literal ampersand).
std::string mnemonicOf(const std::string& text)
{
    const std::string shown = text.substr(0, text.find('\t'));
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        if (shown[i] != '&')
            continue;
        if (shown[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::string(1, char(std::toupper(static_cast<unsigned char>(shown[i + 1]))));
    }
    return {};
}

void forEachMenu(const std::string& title, const std::vector<MenuEntry>& entries,
                 const std::function<void(const std::string&, const std::vector<MenuEntry>&)>& visit)
{
    visit(title, entries);
    for (const MenuEntry& e : entries)
        if (e.kind == MenuEntry::Kind::Popup)
            forEachMenu(e.text, e.entries, visit);
}

TEST(MenuAdditions, MnemonicsAreUniqueInEveryMenu)
{
    for (const MenuBarMenu& m : menuBarTable())
        forEachMenu(m.title, m.entries, [](const std::string& title, const std::vector<MenuEntry>& entries) {
            std::map<std::string, std::string> seen;
            for (const MenuEntry& e : entries) {
                if (e.kind == MenuEntry::Kind::Separator)
                    continue;
                const std::string key = mnemonicOf(e.text);
                if (key.empty())
                    continue;
                EXPECT_TRUE(seen.emplace(key, e.text).second)
                    << title << ": " << e.text << " and " << seen[key] << " share &" << key;
            }
        });
}

// The item for command with exactly this text, in entries or a pop-up of
// theirs.
bool hasItem(const std::vector<MenuEntry>& entries, int command, const std::string& text)
{
    for (const MenuEntry& e : entries)
        if ((e.kind == MenuEntry::Kind::Item && e.command == command && e.text == text) ||
            (e.kind == MenuEntry::Kind::Popup && hasItem(e.entries, command, text)))
            return true;
    return false;
}

TEST(MenuAdditions, OwnCommandsLieOutsideTheSpecifiedIdsAndHaveHelpTextsOfTheirOwn)
{
    struct Case {
        int command;
        const char* menu;
        const char* text;
    };
    const Case cases[] = {
        {cmd::Checksums, "編集(&E)", "チェックサム/ハッシュ(&H)..."},
        {cmd::Replace, "検索(&S)", "置換(&R)...\tCtrl+H"},
        {cmd::GoTo, "検索(&S)", "移動(&G)...\tCtrl+G"},
        {cmd::CharCodeUtf8, "設定(&C)", "UTF-&8"},
        {cmd::CharCodeEucJp, "設定(&C)", "&EUC-JP"},
        {cmd::ShowInspector, "設定(&C)", "データインスペクタ(&N)"},
        {cmd::InspectorOnLeft, "設定(&C)", "データインスペクタを左に表示(&L)"},
        {cmd::InspectorBigEndian, "設定(&C)", "ビッグエンディアンで読む(&B)"},
    };
    std::map<std::string, const char*> helpOf;
    for (const Case& c : cases) {
        EXPECT_TRUE(c.command < 40001 || c.command > 40049) << c.text;
        EXPECT_NE(c.command, cmd::SearchBoxControl) << c.text;
        const std::string help = menuHelpText(c.command);
        EXPECT_NE(help, " ") << c.text;
        EXPECT_TRUE(helpOf.emplace(help, c.text).second) << c.text << " and " << helpOf[help] << " share a help text";
        const MenuBarMenu* menu = nullptr;
        for (const MenuBarMenu& m : menuBarTable())
            if (m.title == c.menu)
                menu = &m;
        ASSERT_NE(menu, nullptr) << c.menu;
        EXPECT_TRUE(hasItem(menu->entries, c.command, c.text)) << c.text << " is not an item of " << c.menu;
    }
}

} // namespace
} // namespace kx
