/*
 * Checks the undo and redo stacks down to their bytes, and what happens when a stack cannot grow.
 * A stack keeps its records end to end in one block and their starting offsets in a second, the
 * index; the newest record runs up to `recordsUsed`. An undo moves a step across by writing a
 * counterpart to the redo stack, and a redo writes the first form back. The failure tests lower
 * the allocation limit after the document is set up, so that it is the journal which runs out of
 * room.
 */
#include "editor/journal_records.h"

#include "core/undo_journal.h"
#include "editor/edit_ops.h"
#include "fakes/allocation_limit.h"
#include "fakes/test_editor.h"
#include "shell/command_ids.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::AllocationLimit;
using test::TestEditor;
using Bytes = std::vector<std::uint8_t>;

// The raw bytes of the top record, read through the stack's index.
Bytes topBytes(const JournalStack& s)
{
    // Index entries are 4 bytes, low byte first. The stack must hold a record, since a count of 0
    // would point before the index.
    const std::uint8_t* idx = s.index.data() + std::size_t(s.count - 1) * 4;
    // The top byte is widened to unsigned before the shift, because shifting it by 24 as an `int`
    // could reach the sign bit.
    const std::uint32_t off = idx[0] | idx[1] << 8 | idx[2] << 16 | std::uint32_t(idx[3]) << 24;
    return Bytes(s.records.data() + off, s.records.data() + s.recordsUsed);
}

// Document 10 11 12 ... 1F (16 bytes); each case edits it once, then undoes.
struct LayoutCase {
    const char* name;
    void (*edit)(Editor&);
    Bytes undoRecord;
    Bytes redoRecord; // after the undo
};

TEST(JournalLayout, RecordsOnBothStacksAreByteExact)
{
    // A record starts with its kind and a 4-byte position. Bytes are stored only if the document
    // no longer has them: undoing an insertion needs just the count, while its redo needs the 'A'.
    // An overwrite also keeps the document length, 16 before an append and 17 in its redo form,
    // and a replacement keeps the size now in place, then the size stored.
    const LayoutCase cases[] = {
        {"insertion",
         [](Editor& ed) {
             ed.view.insertMode = true;
             ed.view.setCaretOffset(0x0C);
             typeCharacter(ed, 'A');
         },
         {1, 0x0C, 0, 0, 0, 1, 0, 0, 0},
         {1, 0x0C, 0, 0, 0, 1, 0, 0, 0, 'A'}},
        {"overwrite",
         [](Editor& ed) {
             ed.view.setCaretOffset(3);
             typeCharacter(ed, 'A');
         },
         {2, 3, 0, 0, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0x13},
         {2, 3, 0, 0, 0, 16, 0, 0, 0, 1, 0, 0, 0, 'A'}},
        {"overwrite at the end stores 0 past the length",
         [](Editor& ed) {
             ed.view.setCaretOffset(16);
             typeHexDigit(ed, 7);
         },
         {2, 16, 0, 0, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0},
         {2, 16, 0, 0, 0, 17, 0, 0, 0, 1, 0, 0, 0, 0x70}},
        {"replacement",
         [](Editor& ed) {
             ed.view.setCaretOffset(2);
             ed.view.selectionStart = 2;
             ed.view.selectionEnd = 5;
             typeCharacter(ed, 'A');
         },
         {3, 2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0x12, 0x13, 0x14},
         {3, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 'A'}},
        {"deletion",
         [](Editor& ed) {
             ed.view.setCaretOffset(5);
             deleteAtCaret(ed, true);
         },
         {4, 4, 0, 0, 0, 1, 0, 0, 0, 0x14},
         {4, 4, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        TestEditor t;
        Bytes doc;
        for (int i = 0; i < 16; ++i)
            doc.push_back(std::uint8_t(0x10 + i));
        t.setBytes(doc);
        c.edit(t.ed);
        // This has to stop the test on failure, as `topBytes` cannot read an empty stack.
        ASSERT_EQ(t.ed.journal.undo.count, 1) << c.name;
        EXPECT_EQ(topBytes(t.ed.journal.undo), c.undoRecord) << c.name;
        EXPECT_EQ(t.ed.journal.undo.recordsUsed, std::int32_t(c.undoRecord.size())) << c.name;
        undo(t.ed);
        EXPECT_EQ(t.bytes(), doc) << c.name;
        EXPECT_EQ(t.ed.journal.undo.count, 0) << c.name;
        EXPECT_EQ(t.ed.journal.undo.recordsUsed, 0) << c.name;
        ASSERT_EQ(t.ed.journal.redo.count, 1) << c.name;
        EXPECT_EQ(topBytes(t.ed.journal.redo), c.redoRecord) << c.name;
        // The redo pushes the same undo record again.
        redo(t.ed);
        EXPECT_EQ(topBytes(t.ed.journal.undo), c.undoRecord) << c.name;
        EXPECT_EQ(t.ed.journal.redo.count, 0) << c.name;
    }
}

TEST(JournalGrowth, ManyRecordsGrowBothBlocksAndEmptyingShrinksThem)
{
    TestEditor t(false);
    t.setBytes(std::string(600, 'x'));
    for (int i = 0; i < 600; ++i) {
        t.ed.view.setCaretOffset(i);
        typeCharacter(t.ed, 'y'); // an Overwrite of one byte: 14 bytes each
    }
    JournalStack& u = t.ed.journal.undo;
    EXPECT_EQ(u.count, 600);
    // 14 bytes are kind 1, position 4, length 4, count 4 and the old byte. That makes 8400 bytes
    // of records and 2400 of index, both well beyond the 1024 they shrink to below.
    EXPECT_EQ(u.recordsUsed, 600 * 14);
    EXPECT_GE(u.recordsCapacity(), u.recordsUsed);
    EXPECT_GE(u.indexCapacity(), 600 * 4);
    // Every record is still reachable through the index, newest first.
    for (int i = 599; i >= 0; --i) {
        // `topRecord` reads without removing, and its result is what `popRecord` needs to take the
        // record off. Positions must come back as 599 down to 0.
        JournalRecord r = topRecord(u, false);
        EXPECT_EQ(r.pos, i);
        EXPECT_EQ(r.size, 14);
        popRecord(u, r);
    }
    emptyJournal(t.ed);
    EXPECT_EQ(u.recordsCapacity(), 1024);
    EXPECT_EQ(u.indexCapacity(), 1024);
    EXPECT_EQ(t.ed.journal.redo.recordsCapacity(), 1024);
}

TEST(JournalGrowth, AnEditWhoseRecordCannotBeKeptChangesNothing)
{
    TestEditor t(false);
    t.setBytes(std::string(3000, 'a'));
    t.ed.view.selectionStart = 0;
    t.ed.view.selectionEnd = 2000; // a record of 2013 bytes
    AllocationLimit limit(1500);
    // The record has to be secured before bytes are removed. Here it does not fit under the limit,
    // so the deletion is dropped whole, with the selection still there to try again.
    deleteAtCaret(t.ed, false);
    EXPECT_EQ(t.ed.doc.length, 3000);
    EXPECT_EQ(t.ed.journal.undo.count, 0);
    EXPECT_EQ(t.ed.doc.modifiedBalance, 0);
    EXPECT_TRUE(t.ed.view.hasSelection());
}

TEST(JournalGrowth, AnUndoWhoseRedoRecordCannotBeKeptStaysOnItsStack)
{
    TestEditor t(false);
    t.setBytes(std::string(3000, 'a'));
    t.ed.view.setCaretOffset(0);
    // The record is made by hand and the byte changed directly, so `modifiedBalance` stays at 0.
    // 13 bytes of header and 1200 of data make the 1213, above the limit of 1100 set below.
    ASSERT_TRUE(recordOverwrite(t.ed, 1200)); // its redo counterpart needs 1213 bytes
    t.ed.doc.bytes()[5] = 'b';
    // The caret is put away from the record's position 0, so that a caret moved by a half-done
    // undo would show.
    t.ed.view.setCaretOffset(7);
    AllocationLimit limit(1100);
    undo(t.ed);
    EXPECT_EQ(t.ed.doc.bytes()[5], 'b');
    EXPECT_EQ(t.ed.view.caretOffset(), 7);
    EXPECT_EQ(t.ed.journal.undo.count, 1);
    EXPECT_EQ(t.ed.journal.redo.count, 0);
    EXPECT_EQ(t.ed.doc.modifiedBalance, 0);
}

TEST(JournalCommands, UndoAndRedoFollowTheirStacksAndTheProhibition)
{
    TestEditor t;
    t.setBytes("abc");
    typeCharacter(t.ed, 'x');
    EXPECT_TRUE(t.shell.enabled(cmd::Undo));
    EXPECT_FALSE(t.shell.enabled(cmd::Redo));
    undo(t.ed);
    EXPECT_FALSE(t.shell.enabled(cmd::Undo));
    EXPECT_TRUE(t.shell.enabled(cmd::Redo));
    EXPECT_TRUE(t.shell.buttons[button::Redo]);
    t.ed.doc.editProhibited = true;
    // Writing the flag directly does not refresh the commands, so they are recomputed here. Redo
    // must go off although its stack still holds a record.
    t.commands.updateUndoRedoCommands();
    EXPECT_FALSE(t.shell.enabled(cmd::Redo));
}

} // namespace
} // namespace kx
