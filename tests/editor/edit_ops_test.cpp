/*
 * Drives the typing, deleting, undo, redo and select-all functions on the `Editor` held by a
 * `TestEditor`, then reads back what they left behind. A test sets the bytes first, then the
 * caret, selection and modes, because those positions refer to the bytes just loaded. Results are
 * checked in several places at once: the document, the view, the two journal stacks, the recorded
 * paints and the shell's titles and command states. `modifiedBalance` ties them together: edits
 * and undos move it in opposite directions, and 0 stands for the saved state.
 */
#include "core/undo_journal.h"
#include "editor/edit_ops.h"
#include "editor/edit_state.h"
#include "fakes/test_editor.h"
#include "shell/command_ids.h"
#include "view/caret_selection.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::TestEditor;
using Bytes = std::vector<std::uint8_t>;

// The first digit goes to the high half and leaves the caret in place with `nibble` at 1; the
// second fills the low half and moves on. Typing 4 then 1 over 0xFF gives 0x4F, then 0x41. The
// halves are separate undo records, so the first undo brings back 0x4F and not 0xFF.
TEST(TypeHexDigit, OverwriteSetsEachHalfAsItsOwnStep)
{
    TestEditor t;
    t.setBytes(Bytes{0xFF, 0x00});
    typeHexDigit(t.ed, 4);
    EXPECT_EQ(t.bytes(), (Bytes{0x4F, 0x00}));
    EXPECT_EQ(t.ed.view.nibble, 1);
    typeHexDigit(t.ed, 1);
    EXPECT_EQ(t.bytes(), (Bytes{0x41, 0x00}));
    EXPECT_EQ(t.ed.view.caretOffset(), 1);
    EXPECT_EQ(t.ed.view.nibble, 0);
    undo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{0x4F, 0x00}));
    undo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{0xFF, 0x00}));
    // Two edits and two undos cancel out, so the document counts as unmodified again.
    EXPECT_EQ(t.ed.doc.modifiedBalance, 0);
}

// The first digit inserts a new byte with a zero low half, 0x70. The second must not insert again:
// it completes that same byte to 0x7A, still in insert mode.
TEST(TypeHexDigit, InsertModeAtTheEndAppendsAByteThatTwoUndosRemove)
{
    TestEditor t;
    t.setBytes(Bytes{0x11});
    t.ed.view.insertMode = true;
    t.ed.view.setCaretOffset(1);
    typeHexDigit(t.ed, 7);
    EXPECT_EQ(t.bytes(), (Bytes{0x11, 0x70}));
    typeHexDigit(t.ed, 0xA);
    EXPECT_EQ(t.bytes(), (Bytes{0x11, 0x7A}));
    EXPECT_EQ(t.ed.view.caretOffset(), 2);
    // The second half-byte is journalled as an overwrite, with the insertion record lying below
    // it. That order makes the first undo restore 0x70 and the second take the byte away.
    EXPECT_EQ(topRecord(t.ed.journal.undo, false).kind, RecordOverwrite);
    undo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{0x11, 0x70}));
    undo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{0x11}));
}

// Selections are half-open, so (1, 4) covers b, c and d. One digit turns those three bytes into
// 0xC0, and the caret stays on offset 1 because the low half is still to be typed. Removal and new
// byte form one record, so a single undo brings the three letters back.
TEST(TypeHexDigit, OverASelectionReplacesItWithOneByte)
{
    TestEditor t;
    t.setBytes("abcdef");
    t.select(1, 4);
    typeHexDigit(t.ed, 0xC);
    EXPECT_EQ(t.bytes(), (Bytes{'a', 0xC0, 'e', 'f'}));
    EXPECT_EQ(t.ed.view.caretOffset(), 1);
    EXPECT_FALSE(t.ed.view.hasSelection());
    undo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
}

TEST(TypeCharacter, WritesOneOrTwoBytesByModeSelectionAndPlace)
{
    // Equal `selStart` and `selEnd` mean no selection. `typed` holds what arrives call by call, so
    // a two-byte character takes two entries, while `want` is the whole document afterwards. In
    // Unicode mode the Shift-JIS pair 0x83 0x41 is converted to U+30A2 and stored low byte first,
    // as 0xA2 0x30.
    struct Case {
        const char* name;
        std::string doc;
        std::int32_t selStart, selEnd, caret;
        bool insert;
        std::int32_t mode;
        std::vector<unsigned> typed;
        Bytes want;
        std::int32_t wantCaret;
    } cases[] = {
        {"single byte overwrite", "abc", 1, 1, 1, false, CharCodeShiftJis, {'X'}, {'a', 'X', 'c'}, 2},
        {"single byte insert", "abc", 1, 1, 1, true, CharCodeShiftJis, {'X'}, {'a', 'X', 'b', 'c'}, 2},
        {"three bytes selected become one", "abcde", 1, 4, 1, false, CharCodeAscii, {'X'}, {'a', 'X', 'e'}, 2},
        {"two-byte character over one selected byte",
         "abc",
         1,
         2,
         1,
         false,
         CharCodeShiftJis,
         {0x82, 0xA0},
         {'a', 0x82, 0xA0, 'c'},
         3},
        {"two-byte character over three selected",
         "abcde",
         1,
         4,
         1,
         false,
         CharCodeShiftJis,
         {0x82, 0xA0},
         {'a', 0x82, 0xA0, 'e'},
         3},
        {"unicode A", "abc", 0, 0, 0, false, CharCodeUnicode, {'A'}, {'A', 0x00, 'c'}, 2},
        {"unicode two-byte character",
         "abc",
         0,
         0,
         0,
         true,
         CharCodeUnicode,
         {0x83, 0x41},
         {0xA2, 0x30, 'a', 'b', 'c'},
         2},
        {"two-byte character on the last byte grows by one",
         "abc",
         2,
         2,
         2,
         false,
         CharCodeShiftJis,
         {0x82, 0xA0},
         {'a', 'b', 0x82, 0xA0},
         4},
        {"unicode on the last byte grows by one", "abc", 2, 2, 2, false, CharCodeUnicode, {'B'}, {'a', 'b', 'B', 0}, 4},
        {"at the end in overwrite mode appends",
         "abc",
         3,
         3,
         3,
         false,
         CharCodeShiftJis,
         {'d'},
         {'a', 'b', 'c', 'd'},
         4},
    };
    // In overwrite mode a two-byte character covers two bytes if they exist: 'A' in Unicode mode
    // at offset 0 of "abc" leaves 'A', 0x00, 'c'. On the last byte one of them is missing, so the
    // file grows from 3 to 4 bytes.
    for (const auto& c : cases) {
        TestEditor t;
        t.setBytes(c.doc);
        t.ed.view.charCodeMode = c.mode;
        t.ed.view.insertMode = c.insert;
        t.select(c.selStart, c.selEnd);
        // The caret is set after the selection, so the row's own caret value is the one in force
        // when typing starts.
        t.ed.view.setCaretOffset(c.caret);
        for (unsigned ch : c.typed)
            typeCharacter(t.ed, ch);
        EXPECT_EQ(t.bytes(), c.want) << c.name;
        EXPECT_EQ(t.ed.view.caretOffset(), c.wantCaret) << c.name;
        EXPECT_EQ(t.ed.view.pendingLeadByte, 0) << c.name;
        EXPECT_FALSE(t.ed.view.hasSelection()) << c.name;
        // One record per character, whether it took one or two calls, replaced a selection or grew
        // the file. The single undo below relies on this to get back to the starting bytes.
        EXPECT_EQ(t.ed.journal.undo.count, 1) << c.name;
        undo(t.ed);
        EXPECT_EQ(t.bytes(), Bytes(c.doc.begin(), c.doc.end())) << c.name;
        EXPECT_EQ(t.ed.doc.modifiedBalance, 0) << c.name;
    }
}

// A lead byte alone is only parked in `pendingLeadByte`. Nothing is written, journalled or painted
// until the trail byte arrives, so half a character cannot become an undo step.
TEST(TypeCharacter, ALeadByteWaitsForItsTrailByte)
{
    TestEditor t;
    t.setBytes("abc");
    typeCharacter(t.ed, 0x82);
    EXPECT_EQ(t.ed.view.pendingLeadByte, 0x82);
    EXPECT_EQ(t.bytes(), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(t.ed.journal.undo.count, 0);
    EXPECT_TRUE(t.surface.paints.empty());
}

// Rows hold 16 bytes. The two bytes fill offsets 15 and 16, which leaves the caret at 17, that is
// row 1, column 1.
TEST(TypeCharacter, FromColumn15TheCaretLandsInTheNextRow)
{
    TestEditor t;
    t.setBytes(std::string(40, 'x'));
    t.ed.view.setCaretOffset(15);
    typeCharacter(t.ed, 0x82);
    typeCharacter(t.ed, 0xA0);
    EXPECT_EQ(t.ed.view.caretRow, 1);
    EXPECT_EQ(t.ed.view.caretColumn, 1);
}

TEST(DeleteAtCaret, RemovesTheSelectionOrOneByte)
{
    struct Case {
        const char* name;
        std::int32_t selStart, selEnd, caret;
        bool backspace;
        std::int32_t wantLength, wantCaret, removedAt;
    } cases[] = {
        {"delete", 0, 0, 10, false, 63, 10, 10},
        {"backspace at column 0 of row 3", 0, 0, 48, true, 63, 47, 47},
        {"selection", 5, 9, 9, true, 60, 5, 5},
    };
    for (const auto& c : cases) {
        TestEditor t;
        // Each byte holds its own offset, so a byte that has moved after a deletion tells where it
        // came from.
        Bytes doc(64);
        for (int i = 0; i < 64; ++i)
            doc[std::size_t(i)] = std::uint8_t(i);
        t.setBytes(doc);
        t.select(c.selStart, c.selEnd);
        t.ed.view.setCaretOffset(c.caret);
        deleteAtCaret(t.ed, c.backspace);
        EXPECT_EQ(t.ed.doc.length, c.wantLength) << c.name;
        EXPECT_EQ(t.ed.view.caretOffset(), c.wantCaret) << c.name;
        // The byte now at the gap must be the one that followed the removed range. For the
        // selection 5 to 9, 4 bytes go (64 - 60), so offset 5 must hold 5 + 4 = 9.
        EXPECT_EQ(t.ed.doc.bytes()[c.removedAt], c.removedAt + 64 - c.wantLength) << c.name;
        undo(t.ed);
        EXPECT_EQ(t.bytes(), doc) << c.name;
    }
    // Offset 48 is row 3, column 0, just past the last byte. Backspace must step back over the row
    // border to offset 47, which is row 2, column 15.
    TestEditor t;
    t.setBytes(std::string(48, 'x'));
    t.ed.view.setCaretOffset(48);
    deleteAtCaret(t.ed, true);
    EXPECT_EQ(t.ed.view.caretRow, 2);
    EXPECT_EQ(t.ed.view.caretColumn, 15);
}

// With no byte on the side being deleted the call must leave no trace: an empty record would give
// the user an undo step that changes nothing, and a title update would suggest an edit.
TEST(DeleteAtCaret, DeleteAtTheEndAndBackspaceAtTheStartDoNothing)
{
    TestEditor t;
    t.setBytes("ab");
    t.ed.view.setCaretOffset(2);
    deleteAtCaret(t.ed, false);
    t.ed.view.setCaretOffset(0);
    deleteAtCaret(t.ed, true);
    EXPECT_EQ(t.bytes(), (Bytes{'a', 'b'}));
    EXPECT_EQ(t.ed.journal.undo.count, 0);
    EXPECT_TRUE(t.shell.titles.empty());
}

TEST(EditRefresh, EachOperationPaintsItsOwnKindUnlessTheViewScrolled)
{
    // The operations are lambdas without captures, so they convert to a plain function pointer and
    // must reach the editor through their argument. `kind` is the expected value of the last
    // paint.
    struct Case {
        const char* name;
        bool insert;
        void (*op)(Editor&);
        int kind;
    } cases[] = {
        {"digit overwrite", false, [](Editor& ed) { typeHexDigit(ed, 1); }, repaint::TypedOverwrite},
        {"character insert", true, [](Editor& ed) { typeCharacter(ed, 'a'); }, repaint::TypedInsert},
        {"delete", false, [](Editor& ed) { deleteAtCaret(ed, false); }, repaint::DeleteKey},
        {"backspace", false, [](Editor& ed) { deleteAtCaret(ed, true); }, repaint::BackspaceKey},
        {"delete selection", false,
         [](Editor& ed) {
             test::select(ed, 2, 4);
             deleteAtCaret(ed, false);
         },
         repaint::DeletedSelection},
        {"undo of an insertion", true,
         [](Editor& ed) {
             typeCharacter(ed, 'a');
             undo(ed);
         },
         repaint::DeletedSelection},
        {"undo of an overwrite", false,
         [](Editor& ed) {
             typeCharacter(ed, 'a');
             undo(ed);
         },
         repaint::FromPreviousCaret},
        {"redo of a deletion", false,
         [](Editor& ed) {
             deleteAtCaret(ed, false);
             undo(ed);
             redo(ed);
         },
         repaint::DeletedSelection},
        {"redo of an insertion", true,
         [](Editor& ed) {
             typeCharacter(ed, 'a');
             undo(ed);
             redo(ed);
         },
         repaint::FromPreviousCaret},
        {"select all", false, [](Editor& ed) { selectAll(ed); }, repaint::Whole},
    };
    for (const auto& c : cases) {
        TestEditor t;
        t.setBytes(std::string(40, 'x'));
        // The view compares against the length it last scrolled for. Setting it to the real length
        // keeps a stale value from forcing a whole repaint; 39, 40 and 41 bytes all end in row 2,
        // so the small edits do not change the row count either.
        t.ed.view.lastScrollLength = 40;
        t.ed.view.insertMode = c.insert;
        t.ed.view.setCaretOffset(5);
        c.op(t.ed);
        ASSERT_FALSE(t.surface.paints.empty()) << c.name;
        // Only the last paint is compared, since the undo and redo cases run several operations in
        // a row. The kind follows the effect on the bytes: undoing an insertion removes bytes and
        // so paints like a deleted selection.
        EXPECT_EQ(t.surface.paints.back(), c.kind) << c.name;
    }
    // A change of the number of rows repaints everything.
    TestEditor t;
    // With 32 bytes the place after the last byte is row 2, column 0. Deleting one moves it to row
    // 1, column 15.
    t.setBytes(std::string(32, 'x'));
    t.ed.view.lastScrollLength = 32;
    t.ed.view.setCaretOffset(31);
    deleteAtCaret(t.ed, false);
    EXPECT_EQ(t.surface.paints.back(), repaint::Whole);
}

TEST(UndoRedo, UndoAfterSaveMarksTheTitleAndTheRedoBackClearsIt)
{
    TestEditor t;
    t.setBytes("abc");
    t.ed.doc.path = "/tmp/a.bin";
    typeCharacter(t.ed, 'x');
    EXPECT_EQ(t.shell.title(), "Kestrix - /tmp/a.bin *");
    // A save is imitated by hand: the balance goes to 0 and the plain title is pushed. The undo
    // then moves the balance away from 0, which marks the title, and the redo returns it to 0.
    t.ed.doc.modifiedBalance = 0; // saved
    t.shell.titles.push_back("Kestrix - /tmp/a.bin");
    undo(t.ed);
    EXPECT_EQ(t.shell.title(), "Kestrix - /tmp/a.bin *");
    redo(t.ed);
    EXPECT_EQ(t.shell.title(), "Kestrix - /tmp/a.bin");
    EXPECT_EQ(t.bytes(), (Bytes{'x', 'b', 'c'}));
}

TEST(UndoRedo, AnEditAfterUndoingPastTheSaveKeepsTheDocumentModified)
{
    // The saved state is undone and then dropped by a new edit: no number of
    // undos or redos reaches it again, so only a save clears the mark.
    for (int undosPastSave : {1, 2}) {
        TestEditor t;
        t.setBytes("abcd");
        t.ed.doc.path = "/tmp/a.bin";
        typeCharacter(t.ed, 'x');
        typeCharacter(t.ed, 'y');
        t.ed.doc.modifiedBalance = 0; // saved as "xycd"
        t.shell.titles.push_back("Kestrix - /tmp/a.bin");
        for (int i = 0; i < undosPastSave; ++i)
            undo(t.ed);
        deleteAtCaret(t.ed, false);
        EXPECT_TRUE(t.ed.doc.isModified()) << undosPastSave;
        // Four rounds are more than the records available, so the later calls meet an empty stack.
        // They must leave the modified state as it is.
        for (int i = 0; i < 4; ++i) {
            undo(t.ed);
            EXPECT_TRUE(t.ed.doc.isModified()) << undosPastSave << " undo " << i;
        }
        for (int i = 0; i < 4; ++i) {
            redo(t.ed);
            EXPECT_TRUE(t.ed.doc.isModified()) << undosPastSave << " redo " << i;
        }
        EXPECT_EQ(t.shell.title(), "Kestrix - /tmp/a.bin *") << undosPastSave;
    }
}

TEST(UndoRedo, ANewEditClearsRedoAndARedoKeepsTheRest)
{
    TestEditor t;
    t.setBytes("abc");
    typeCharacter(t.ed, 'x');
    typeCharacter(t.ed, 'y');
    undo(t.ed);
    undo(t.ed);
    EXPECT_EQ(t.ed.journal.redo.count, 2);
    redo(t.ed);
    EXPECT_EQ(t.ed.journal.redo.count, 1);
    EXPECT_TRUE(t.shell.enabled(cmd::Redo));
    // The edit comes while one record is still waiting for redo. That record describes a document
    // which no longer exists after the edit, so both its index entry and its bytes have to go.
    typeCharacter(t.ed, 'z');
    EXPECT_EQ(t.ed.journal.redo.count, 0);
    EXPECT_EQ(t.ed.journal.redo.recordsUsed, 0);
    EXPECT_FALSE(t.shell.enabled(cmd::Redo));
    EXPECT_EQ(t.bytes(), (Bytes{'z', 'b', 'c'})); // a redone overwrite leaves the caret on its byte
}

// The document length is part of an overwrite's state. Undo has to cut the file from 3 back to 2
// bytes, and redo has to write at offset 2, which is then past the end.
TEST(UndoRedo, RedoOfAnAppendingOverwriteGrowsTheFileAgain)
{
    TestEditor t;
    t.setBytes("ab");
    t.ed.view.setCaretOffset(2);
    typeHexDigit(t.ed, 9);
    EXPECT_EQ(t.bytes(), (Bytes{'a', 'b', 0x90}));
    undo(t.ed);
    EXPECT_EQ(t.ed.doc.length, 2);
    redo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{'a', 'b', 0x90}));
}

// The caret ends behind whatever was put in: 1 + 3 = 4 after the undo, 1 + 1 = 2 after the redo.
// The old selection is not rebuilt.
TEST(UndoRedo, UndoOfAReplacementLeavesTheCaretAfterTheRestoredBytes)
{
    TestEditor t;
    t.setBytes("abcde");
    t.select(1, 4);
    typeCharacter(t.ed, 'X');
    undo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{'a', 'b', 'c', 'd', 'e'}));
    EXPECT_EQ(t.ed.view.caretOffset(), 4);
    EXPECT_FALSE(t.ed.view.hasSelection());
    redo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{'a', 'X', 'e'}));
    EXPECT_EQ(t.ed.view.caretOffset(), 2);
}

TEST(EditProhibited, RefusesEveryEditAndDisablesTheirCommands)
{
    TestEditor t;
    t.setBytes("abc");
    typeCharacter(t.ed, 'x');
    typeCharacter(t.ed, 'y');
    undo(t.ed); // one record on each stack
    // A selection and one record on each stack would otherwise permit Cut, Delete, Undo and Redo,
    // so their disabled state below comes from the prohibition.
    t.select(0, 2);
    setEditProhibited(t.ed, true);
    const Bytes before = t.bytes();
    typeHexDigit(t.ed, 3);
    typeCharacter(t.ed, 'z');
    deleteAtCaret(t.ed, false);
    deleteAtCaret(t.ed, true);
    undo(t.ed);
    redo(t.ed);
    EXPECT_EQ(t.bytes(), before);
    EXPECT_EQ(t.ed.journal.undo.count, 1);
    EXPECT_EQ(t.ed.journal.redo.count, 1);
    for (int c : {cmd::Undo, cmd::Redo, cmd::Cut, cmd::Delete, cmd::Paste})
        EXPECT_FALSE(t.shell.enabled(c)) << c;
    EXPECT_EQ(t.shell.checks[cmd::EditProhibit], true);
    // Selecting still works.
    selectAll(t.ed);
    EXPECT_EQ(t.ed.view.selectionEnd, t.ed.doc.length);
}

TEST(EditGrowth, ATypedByteThatCannotGetRoomChangesNothing)
{
    TestEditor t;
    t.setBytes(std::string(4096, 'a'));
    t.ed.view.insertMode = true;
    // The storage is exactly full at 4096 bytes, so inserting one more needs a larger block than
    // the limit permits. Both ways of typing must give up before touching bytes, journal or
    // balance.
    ByteBlock::setAllocationLimitForTesting(4096);
    typeCharacter(t.ed, 'b');
    typeHexDigit(t.ed, 1);
    // The limit is shared by all blocks and not tied to this editor; 0 lifts it. Left in place, it
    // would stop the edit below and reach into later tests.
    ByteBlock::setAllocationLimitForTesting(0);
    EXPECT_EQ(t.ed.doc.length, 4096);
    EXPECT_EQ(t.ed.doc.capacity(), 4096);
    EXPECT_EQ(t.ed.journal.undo.count, 0);
    EXPECT_EQ(t.ed.doc.modifiedBalance, 0);
    // With room, the same edit grows the storage by one step.
    typeCharacter(t.ed, 'b');
    // The 4097th byte takes one step of 1024, giving 5120.
    EXPECT_EQ(t.ed.doc.capacity(), 4096 + 1024);
}

TEST(SelectAll, SelectsTheFileFromTheTop)
{
    TestEditor t;
    t.setBytes(std::string(16 * 100, 'x'));
    // Offset 900 is in row 56, far from the top, so caret and view both have to move. `nibble` is
    // set to show that selecting leaves it alone.
    t.ed.view.topRow = 50;
    t.ed.view.setCaretOffset(900);
    t.ed.view.nibble = 1;
    selectAll(t.ed);
    EXPECT_EQ(t.ed.view.selectionStart, 0);
    EXPECT_EQ(t.ed.view.selectionEnd, 1600);
    EXPECT_EQ(t.ed.view.caretOffset(), 0);
    EXPECT_EQ(t.ed.view.topRow, 0);
    EXPECT_EQ(t.surface.vertical.position, 0);
    EXPECT_EQ(t.ed.view.nibble, 1);
    EXPECT_FALSE(t.ed.view.extendSelection);
    EXPECT_TRUE(t.shell.enabled(cmd::Copy));
}

} // namespace
} // namespace kx
