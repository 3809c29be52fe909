// Values entered in the data inspector overwrite the bytes it reads as one
// undo step, with the rules of typing in overwrite mode; a refused value
// beeps and changes nothing.

#include "editor/inspector_edit.h"

#include "core/char_code_mode.h"
#include "editor/edit_ops.h"
#include "fakes/test_editor.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using F = InspectorField;

// Six bytes, each 0x10 plus its offset, with the caret on offset 2. The selection is collapsed
// after the caret is set because it takes the caret's place.
struct Inspected : test::TestEditor {
    Inspected()
    {
        setBytes(Bytes{0x10, 0x11, 0x12, 0x13, 0x14, 0x15});
        ed.view.setCaretOffset(2);
        ed.view.collapseSelectionToCaret();
    }
};

TEST(InspectorEdit, AValueOverwritesItsBytesAsOneUndoStep)
{
    Inspected t;
    const auto undoBefore = t.ed.journal.undo.count;
    // The last argument picks the byte order: false stores the low byte first, so 0x1234 becomes
    // 34 12.
    ASSERT_TRUE(enterInspectorValue(t.ed, F::Uint16, "0x1234", false));
    EXPECT_EQ(t.bytes(), (Bytes{0x10, 0x11, 0x34, 0x12, 0x14, 0x15}));
    EXPECT_EQ(t.ed.journal.undo.count, undoBefore + 1);
    EXPECT_EQ(t.ed.view.caretOffset(), 2);
    EXPECT_TRUE(t.ed.doc.isModified());
    // The caret did not move, so this value starts at offset 2 again and covers the previous one.
    // With the high byte first, -2 is FF FF FF FE, filling offsets 2 to 5.
    ASSERT_TRUE(enterInspectorValue(t.ed, F::Int32, "-2", true));
    EXPECT_EQ(t.bytes(), (Bytes{0x10, 0x11, 0xFF, 0xFF, 0xFF, 0xFE}));
    undo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{0x10, 0x11, 0x34, 0x12, 0x14, 0x15}));
    undo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{0x10, 0x11, 0x12, 0x13, 0x14, 0x15}));
    EXPECT_FALSE(t.ed.doc.isModified());
    redo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{0x10, 0x11, 0x34, 0x12, 0x14, 0x15}));
    EXPECT_EQ(t.prompts.beeps, 0);
}

TEST(InspectorEdit, WritesAtTheSelectionsStartAndOverwritesInInsertModeToo)
{
    Inspected t;
    t.ed.view.insertMode = true;
    // The caret stands at the far end of the selection, which shows that the write goes to
    // `selectionStart`. One byte is written although four are selected and insert mode is on, so
    // the length stays 6.
    t.ed.view.setCaretOffset(5);
    t.ed.view.selectionAnchor = t.ed.view.selectionStart = 1;
    t.ed.view.selectionEnd = 5;
    ASSERT_TRUE(enterInspectorValue(t.ed, F::Uint8, "255", false));
    EXPECT_EQ(t.bytes(), (Bytes{0x10, 0xFF, 0x12, 0x13, 0x14, 0x15}));
    EXPECT_FALSE(t.ed.view.hasSelection());
    EXPECT_EQ(t.ed.view.caretOffset(), 1);
    // The character in the current code.
    t.ed.view.charCodeMode = CharCodeShiftJis;
    // The character takes two bytes in Shift-JIS, 82 A0, and replaces offsets 1 and 2, where the
    // last entry left the caret.
    ASSERT_TRUE(enterInspectorValue(t.ed, F::Character, "あ", false));
    EXPECT_EQ(t.bytes(), (Bytes{0x10, 0x82, 0xA0, 0x13, 0x14, 0x15}));
}

TEST(InspectorEdit, RefusedValuesBeepAndChangeNothing)
{
    struct Case {
        const char* name;
        F field;
        const char* text;
        std::int32_t caret;
        bool prohibited;
    };
    // Values may not extend the file: a `Uint16` at offset 5 would need offset 6, and even one
    // byte at the end is refused, unlike a typed digit there. 70000 exceeds the 16-bit maximum of
    // 65535. The code point field takes no input, even well-formed text.
    const Case cases[] = {
        {"edit-prohibited", F::Uint8, "1", 0, true},
        {"past the end", F::Uint16, "1", 5, false},
        {"at the end", F::Uint8, "1", 6, false},
        {"does not parse", F::Uint8, "zz", 0, false},
        {"does not fit", F::Uint16, "70000", 0, false},
        {"a character the code lacks", F::Character, "😀", 0, false},
        {"the code point", F::CodePoint, "U+0041", 0, false},
    };
    for (const Case& c : cases) {
        Inspected t;
        t.ed.view.setCaretOffset(c.caret);
        t.ed.view.collapseSelectionToCaret();
        // The flag is set straight on the document, so the refusal has to come from the entry
        // function itself and not from a disabled command.
        t.ed.doc.editProhibited = c.prohibited;
        const Bytes before = t.bytes();
        const auto undoBefore = t.ed.journal.undo.count;
        EXPECT_FALSE(enterInspectorValue(t.ed, c.field, c.text, false)) << c.name;
        EXPECT_EQ(t.bytes(), before) << c.name;
        EXPECT_EQ(t.ed.doc.length, 6) << c.name;
        EXPECT_EQ(t.ed.journal.undo.count, undoBefore) << c.name;
        EXPECT_EQ(t.ed.view.caretOffset(), c.caret) << c.name;
        EXPECT_EQ(t.prompts.beeps, 1) << c.name;
        EXPECT_FALSE(t.ed.doc.isModified()) << c.name;
    }
}

} // namespace
} // namespace kx
