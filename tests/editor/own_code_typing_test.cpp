// Typing in UTF-8 and EUC-JP: each character (a key's or an input
// method's) writes its bytes in the code as one step; one the code cannot
// hold beeps and records nothing.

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

TEST(OwnCodeTyping, WritesEachCharactersBytesInOneStep)
{
    struct Case {
        const char* name;
        int pane;
        std::int32_t mode;
        bool prohibited;
        std::u16string text;
        Bytes want; // "aaaa" afterwards, overwritten from offset 0
        int beeps;
        std::int32_t steps;
    } cases[] = {
        {"UTF-8 three bytes", 1, CharCodeUtf8, false, u"日", {0xE6, 0x97, 0xA5, 'a'}, 0, 1},
        {"UTF-8 two bytes after a letter", 1, CharCodeUtf8, false, u"aé", {'a', 0xC3, 0xA9, 'a'}, 0, 2},
        {"UTF-8 a surrogate pair is one character",
         1,
         CharCodeUtf8,
         false,
         u"\U0001F600",
         {0xF0, 0x9F, 0x98, 0x80},
         0,
         1},
        {"UTF-8 an input method's text, character by character",
         1,
         CharCodeUtf8,
         false,
         u"あ\r",
         {0xE3, 0x81, 0x82, 0x0D},
         0,
         2},
        {"UTF-8 a lone surrogate beeps",
         1,
         CharCodeUtf8,
         false,
         std::u16string(1, char16_t(0xD800)),
         {'a', 'a', 'a', 'a'},
         1,
         0},
        {"EUC-JP pair", 1, CharCodeEucJp, false, u"あ", {0xA4, 0xA2, 'a', 'a'}, 0, 1},
        {"EUC-JP half-width katakana", 1, CharCodeEucJp, false, u"ｱ", {0x8E, 0xB1, 'a', 'a'}, 0, 1},
        {"EUC-JP JIS X 0212", 1, CharCodeEucJp, false, u"丂", {0x8F, 0xB0, 0xA1, 'a'}, 0, 1},
        {"EUC-JP cannot hold it: a beep and nothing recorded",
         1,
         CharCodeEucJp,
         false,
         u"한x",
         {'x', 'a', 'a', 'a'},
         1,
         1},
        {"EUC-JP has nothing outside the basic plane",
         1,
         CharCodeEucJp,
         false,
         u"\U0001F600",
         {'a', 'a', 'a', 'a'},
         1,
         0},
        {"the hex pane takes digits only", 0, CharCodeUtf8, false, u"日F3", {0xF3, 'a', 'a', 'a'}, 0, 2},
        {"edit-prohibited is silent", 1, CharCodeEucJp, true, u"한日", {'a', 'a', 'a', 'a'}, 0, 0},
    };
    for (const auto& c : cases) {
        TestEditor t;
        t.setBytes("aaaa");
        t.ed.view.pane = Pane(c.pane);
        t.ed.view.charCodeMode = c.mode;
        t.ed.doc.editProhibited = c.prohibited;
        viewTypeText(t.ed, c.text);
        EXPECT_EQ(t.bytes(), c.want) << c.name;
        EXPECT_EQ(t.prompts.beeps, c.beeps) << c.name;
        EXPECT_EQ(t.ed.journal.undo.count, c.steps) << c.name;
    }
}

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
