// Typing in UTF-8 in insert mode: the whole character goes in as one step.
// Overwriting in UTF-8 and EUC-JP is in the typed-text table of
// view_input_test.cpp.

#include "core/char_code_mode.h"
#include "editor/edit_ops.h"
#include "editor/editor.h"
#include "editor/view_input.h"
#include "fakes/test_editor.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::TestEditor;
using Bytes = std::vector<std::uint8_t>;

TEST(OwnCodeTyping, InsertModeInsertsTheWholeCharacterAndUndoRemovesIt)
{
    TestEditor t;
    t.setBytes("ab");
    t.ed.view.pane = PaneCharacter;
    t.ed.view.charCodeMode = CharCodeUtf8;
    t.ed.view.insertMode = true;
    t.ed.view.setCaretOffset(1);
    viewTypeText(t.ed, u"語");
    EXPECT_EQ(t.bytes(), (Bytes{'a', 0xE8, 0xAA, 0x9E, 'b'}));
    EXPECT_EQ(t.ed.view.caretOffset(), 4);
    undo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{'a', 'b'}));
}

} // namespace
} // namespace kx
