// The go-to command over the editor: a place and a range selected as a jump
// moves, or a beep and nothing moved.

#include "editor/goto_command.h"
#include "fakes/test_editor.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::TestEditor;

TEST(GoToRange, SelectsTheRangeAndScrollsItIntoView)
{
    TestEditor t; // 20 rows of 16 pixels: about 19 visible
    t.setBytes(std::string(0x1000, 'a'));
    t.ed.view.setCaretOffset(0x10);
    // The plus sign counts from the caret: 0x10 + 0x7F0 = 0x800. The "#" marks a decimal length,
    // so 16 bytes end the selection at 0x810.
    const GotoResult r = goToRange(t.ed, {"+0x7F0", "#16", false});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(t.ed.view.caretOffset(), 0x800);
    EXPECT_EQ(t.ed.view.selectionStart, 0x800);
    EXPECT_EQ(t.ed.view.selectionEnd, 0x810);
    // 0x800 / 16 is row 0x80, which becomes the top row.
    EXPECT_EQ(t.ed.view.topRow, 0x80);
    EXPECT_EQ(t.prompts.beeps, 0);
}

TEST(GoToRange, AnErrorBeepsAndNothingMoves)
{
    TestEditor t;
    t.setBytes(std::string(0x100, 'a'));
    t.ed.view.setCaretOffset(0x20);
    // Numbers without a prefix are hexadecimal. 0x101 lies past the end at 0x100, "zz" is no
    // number, 0xF0 + 0x11 = 0x101 ends too far, and an empty start gives no place.
    for (const GotoInput& in : {GotoInput{"101", "", false}, GotoInput{"10", "zz", false}, GotoInput{"F0", "11", false},
                                GotoInput{"", "", false}}) {
        EXPECT_FALSE(goToRange(t.ed, in).ok()) << in.start;
        EXPECT_EQ(t.ed.view.caretOffset(), 0x20);
        EXPECT_FALSE(t.ed.view.hasSelection());
    }
    EXPECT_EQ(t.prompts.beeps, 4);
}

TEST(GoToRange, MemoryAddressesOnlyWhileTheyAreShown)
{
    TestEditor t;
    t.setBytes(std::string(0x800, 'a'));
    t.ed.doc.sectionMap.sectionCount = 1;
    // The section puts file offset 0x400 at address 0x3000 for 0x200 bytes. Once addresses are
    // shown, 0x3010 is 0x10 into it, hence offset 0x410.
    t.ed.doc.sectionMap.entries[0] = {0x400, 0x3000, 0x200};
    EXPECT_FALSE(goToRange(t.ed, {"3010", "", false}).ok()) << "an offset past the end";
    t.ed.flags.set(status::ShowMemoryAddress, true);
    EXPECT_TRUE(goToRange(t.ed, {"3010", "", false}).ok());
    EXPECT_EQ(t.ed.view.caretOffset(), 0x410);
}

} // namespace
} // namespace kx
