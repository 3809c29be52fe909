/*
 * Builds the view's context menu for an editor in a given state and compares its entries with
 * lists held side by side by index. Graying depends on both the editor, such as its selection, and
 * a function passed in that answers for a command id whether it is enabled. The menu is a
 * snapshot, so it has to be built again after the state changes.
 */
#include "shell/context_menu.h"

#include "editor/editor.h"
#include "fakes/test_editor.h"
#include "shell/command_ids.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::TestEditor;

TEST(ContextMenu, TenEntriesGrayedByState)
{
    TestEditor t;
    t.setBytes(std::string(32, 'a'));
    auto allEnabled = [](int) { return true; };
    auto entries = viewContextMenu(t.ed, allEnabled);
    // A null text marks a separator, at indexes 2 and 8.
    const char* texts[] = {"やり直し(&U)", "やり直しのやり直し(&R)",
                           nullptr,        "切り取り(&T)",
                           "コピー(&C)",   "テキスト形式でコピー(&E)",
                           "貼り付け(&P)", "削除(&D)",
                           nullptr,        "全て選択(&A)"};
    // The popup at index 5 has command 0 just as the separators do, so only its kind tells them
    // apart.
    const int commands[] = {40006, 40007, 0, 40008, 40009, 0, 40010, 40016, 0, 40025};
    // With nothing to undo or redo and no selection, the first two and both copy entries are gray;
    // cut and delete stay enabled.
    const bool grayed[] = {true, true, false, false, true, true, false, false, false, false};
    ASSERT_EQ(entries.size(), 10u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].kind == MenuEntry::Kind::Separator, texts[i] == nullptr) << i;
        if (texts[i]) {
            EXPECT_EQ(entries[i].text, texts[i]) << i;
        }
        EXPECT_EQ(entries[i].command, commands[i]) << i;
        EXPECT_EQ(entries[i].grayed, grayed[i]) << i;
    }
    EXPECT_EQ(entries[5].kind, MenuEntry::Kind::Popup);

    t.ed.view.selectionStart = 2, t.ed.view.selectionEnd = 4;
    // Refuses paste alone. The selection set above frees both copy entries, while paste turns gray
    // through this function.
    entries = viewContextMenu(t.ed, [](int c) { return c != cmd::Paste; });
    EXPECT_FALSE(entries[4].grayed);
    EXPECT_FALSE(entries[5].grayed);
    EXPECT_TRUE(entries[6].grayed);
    EXPECT_FALSE(entries[9].grayed);
}

TEST(ContextMenu, TheCopyAsTextPopupHoldsTheFourForms)
{
    TestEditor t;
    const auto entries = viewContextMenu(t.ed, [](int) { return true; });
    // Stops before entries[5] is read if the menu is shorter than expected.
    ASSERT_EQ(entries.size(), 10u);
    const auto& forms = entries[5].entries;
    const char* texts[] = {"文字列(&S)", "バイナリ羅列(&B)", "ダンプリスト(&D)", "&C言語配列"};
    const int commands[] = {cmd::CopyString, cmd::CopyHexSequence, cmd::CopyDumpList, cmd::CopySourceArray};
    ASSERT_EQ(forms.size(), 4u);
    for (std::size_t i = 0; i < forms.size(); ++i) {
        EXPECT_EQ(forms[i].text, texts[i]) << i;
        EXPECT_EQ(forms[i].command, commands[i]) << i;
    }
}

} // namespace
} // namespace kx
