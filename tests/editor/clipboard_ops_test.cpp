/*
 * Checks copying, cutting and pasting against an in-memory clipboard, down to the exact bytes and
 * texts offered. Each test builds its own ClipEditor, sets up bytes with a selection or caret,
 * runs the commands, then reads back the clipboard, the document, the undo journal or the state of
 * the Paste command. A binary copy travels as a private block, the one form that paste accepts.
 * The allocation limit on ByteBlock is shared by the whole process, so a test that sets it must
 * put it back to 0.
 */
#include "core/text_export.h"
#include "editor/clipboard_ops.h"
#include "editor/edit_ops.h"
#include "editor/edit_state.h"
#include "fakes/memory_clipboard.h"
#include "fakes/test_editor.h"
#include "shell/command_ids.h"
#include "view/caret_selection.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The editor holds only a pointer to the clipboard, so both live in one object. offer() fills the
// clipboard directly, which lets a paste be tested without a copy before it.
struct ClipEditor : test::TestEditor {
    test::MemoryClipboard clipboard;
    ClipEditor() { ed.clipboard = &clipboard; }
    void offer(const Bytes& data) { clipboard.block = privateBlockOf(data.data(), std::int32_t(data.size())); }
};

TEST(Copy, PutsTheExactPrivateBlockAndEnablesPaste)
{
    ClipEditor t;
    t.setBytes(Bytes{0x11, 0x00, 0xFF, 0x22});
    t.select(1, 3, true);
    copySelection(t.ed, CopyForm::Binary);
    ASSERT_TRUE(t.clipboard.block);
    // A little-endian 32-bit count, the selected bytes, then one closing 0. The selection 1 to 3
    // is half-open, so it takes 00 FF and the count is 2; the 0 inside the data must not end it
    // early.
    EXPECT_EQ(*t.clipboard.block, (Bytes{0x02, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00}));
    EXPECT_TRUE(t.shell.enabled(cmd::Paste));
    EXPECT_TRUE(t.shell.buttons[button::Paste]);
}

TEST(Copy, OffersTheHexSequenceBesideTheBlockUpToTheLimit)
{
    struct Case {
        const char* name;
        std::int32_t size;
        bool offered;
    };
    // The two cases around the limit pin it as inclusive: exactly kPlainTextCopyLimit bytes still
    // offer text, one more offers only the block.
    const Case cases[] = {
        {"one byte", 1, true},
        {"at the limit", kPlainTextCopyLimit, true},
        {"past the limit", kPlainTextCopyLimit + 1, false},
    };
    for (const Case& c : cases) {
        ClipEditor t;
        Bytes data(std::size_t(c.size), 0x5A);
        data[0] = 0x0A;
        t.setBytes(data);
        t.select(0, c.size, true);
        for (bool cut : {false, true}) {
            if (cut)
                cutSelection(t.ed);
            else
                copySelection(t.ed, CopyForm::Binary);
            ASSERT_TRUE(t.clipboard.block) << c.name;
            EXPECT_EQ(t.clipboard.block->size(), std::size_t(c.size) + 5) << c.name;
            // Nothing is made until another program asks.
            EXPECT_EQ(t.clipboard.textRenders, 0) << c.name;
            const auto text = t.clipboard.requestText();
            ASSERT_EQ(text.has_value(), c.offered) << c.name << (cut ? ", cut" : ", copy");
            if (text) {
                // Two digits for each byte and a space between neighbours: one byte gives 2
                // characters, two give 5.
                EXPECT_EQ(text->size(), 3 * std::size_t(c.size) - 1) << c.name;
                EXPECT_EQ(text->substr(0, 5), c.size > 1 ? "0A 5A" : "0A") << c.name;
            }
            t.clipboard.textRenders = 0;
            // The cut runs last because it removes the bytes. They are set and selected afresh so
            // that it starts from the same state as the copy.
            if (!cut) {
                t.setBytes(data);
                t.select(0, c.size, true);
            }
        }
    }
}

TEST(Copy, TextOnRequestIsTheCopyAsTextHexForm)
{
    ClipEditor t;
    t.setBytes(Bytes{0x41, 0x0A, 0xFF, 0x00});
    t.select(0, 4, true);
    copySelection(t.ed, CopyForm::HexSequence);
    const std::string asText(*t.clipboard.text);
    copySelection(t.ed, CopyForm::Binary);
    EXPECT_EQ(t.clipboard.requestText(), asText);
    EXPECT_EQ(asText, "41 0A FF 00");
    // Kestrix's own paste still takes the block.
    t.ed.view.setCaretOffset(4);
    // With the selection still there the paste would replace the four bytes; collapsed at the end,
    // it appends them and the length becomes 8.
    t.ed.view.collapseSelectionToCaret();
    pasteClipboard(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{0x41, 0x0A, 0xFF, 0x00, 0x41, 0x0A, 0xFF, 0x00}));
}

TEST(Copy, TextFormsGoToTheClipboardAsUtf8)
{
    // String text stops at the first 0, so 41 00 42 gives just A. Bytes are read as Shift_JIS: 83
    // 41 is one character, but 82 cannot pair with 20, so it shows as a dot and the space is kept.
    // In the array's header the range is inclusive, 00000000-00000002 for three bytes, while
    // aData[0x3] holds the count.
    struct Case {
        CopyForm form;
        Bytes bytes;
        std::string text;
    } cases[] = {
        {CopyForm::String, {0x41, 0x00, 0x42}, "A"},
        {CopyForm::String, {0x83, 0x41, 0x41}, "アA"},
        {CopyForm::String, {0x82, 0x20, 0x78}, ". x"}, // a lone lead byte takes only its own cell
        {CopyForm::HexSequence, {0x0A}, "0A"},
        {CopyForm::HexSequence, {0x41, 0x0A, 0xFF}, "41 0A FF"},
        {CopyForm::SourceArray,
         {0x41, 0x42, 0x43},
         "/* [] 00000000-00000002 */\r\nunsigned char aData[0x3] = {\r\n\t0x41, 0x42, 0x43,\r\n};\r\n"},
    };
    for (const auto& c : cases) {
        ClipEditor t;
        t.setBytes(c.bytes);
        t.select(0, std::int32_t(c.bytes.size()), true);
        copySelection(t.ed, c.form);
        ASSERT_TRUE(t.clipboard.text);
        EXPECT_EQ(*t.clipboard.text, c.text);
        EXPECT_FALSE(t.clipboard.block);
        EXPECT_FALSE(t.shell.enabled(cmd::Paste)); // text cannot be pasted
    }
}

// A text that needs more memory than there is copies nothing: the clipboard
// keeps what it held, and the user is told.
TEST(Copy, TextThatCannotBeMadeIsRefusedWithTheOutOfMemoryMessage)
{
    ClipEditor t;
    t.setBytes(std::string(100, 'x'));
    t.select(0, 100, true);
    t.ed.view.charCodeMode = CharCodeAscii;
    // A marker value: a refused copy that cleared the clipboard first would lose it.
    t.clipboard.text = "kept";
    // The blocks' sizes without their terminating 0: n, 3n - 1, the array's
    // header + 6n + 2 (n / 16) + 6, and 78 rows + path + 160 (ASCII mode).
    const std::size_t header = std::string("/* [] 00000000-00000063 */\r\nunsigned char aData[0x64] = {\r\n").size();
    // For 100 bytes the array has 600 characters of items, 12 for the six line breaks before the
    // last row, and 6 for the last break and the closing line. The dump has 7 rows, six of 16
    // bytes and one of 4.
    const std::pair<CopyForm, std::size_t> needs[] = {{CopyForm::String, 100},
                                                      {CopyForm::HexSequence, 299},
                                                      {CopyForm::SourceArray, header + 600 + 12 + 6},
                                                      {CopyForm::DumpList, 78 * 7 + 160}};
    for (const auto& [form, need] : needs) {
        SCOPED_TRACE(int(form));
        t.prompts.messages.clear();
        // One byte short must be refused and the exact need must succeed, which pins both the size
        // asked for and the comparison.
        t.clipboard.memoryAvailable = need - 1;
        copySelection(t.ed, form);
        EXPECT_EQ(t.clipboard.text, "kept");
        ASSERT_EQ(t.prompts.messages.size(), 1u);
        EXPECT_EQ(t.prompts.messages[0].text, "メモリの確保に失敗しました。");
        EXPECT_EQ(t.prompts.messages[0].style, unsigned(MbOk | MbIconError));
        t.clipboard.memoryAvailable = need;
        copySelection(t.ed, form);
        ASSERT_TRUE(t.clipboard.text);
        EXPECT_EQ(t.clipboard.text->size(), need);
        EXPECT_EQ(t.prompts.messages.size(), 1u);
        t.clipboard.text = "kept";
    }
}

TEST(Copy, NothingHappensWithoutASelectionOrAClipboard)
{
    ClipEditor t;
    t.setBytes("abc");
    copySelection(t.ed, CopyForm::Binary);
    EXPECT_FALSE(t.clipboard.block);
    t.select(0, 2, true);
    t.clipboard.opens = false;
    cutSelection(t.ed);
    EXPECT_EQ(t.ed.doc.length, 3); // not removed when it could not be copied
    // There is no entry for Paste at all: neither refused call touched the command's state.
    EXPECT_TRUE(t.shell.commands.find(cmd::Paste) == t.shell.commands.end());
}

TEST(Cut, CopiesThenDeletesAsOneUndoStep)
{
    ClipEditor t;
    t.setBytes("abcdef");
    t.select(1, 4, true);
    cutSelection(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{'a', 'e', 'f'}));
    EXPECT_EQ(*t.clipboard.block, (Bytes{3, 0, 0, 0, 'b', 'c', 'd', 0}));
    undo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
    setEditProhibited(t.ed, true);
    t.select(0, 2, true);
    cutSelection(t.ed);
    EXPECT_EQ(t.ed.doc.length, 6);
}

TEST(Paste, InsertsOverwritesOrReplacesAsOneUndoStep)
{
    // Equal selStart and selEnd mean no selection. Without one, overwrite mode replaces bytes from
    // the caret and appends what runs past the end: at caret 3, X replaces d and Y is added. A
    // selection is replaced as a whole in either mode, so 1 to 4 of abcd gives aXY.
    struct Case {
        const char* name;
        bool insert;
        std::int32_t selStart, selEnd, caret;
        Bytes want;
        std::int32_t wantCaret;
        int kind;
    } cases[] = {
        {"insert", true, 2, 2, 2, {'a', 'b', 'X', 'Y', 'c', 'd'}, 4, repaint::FromPreviousCaret},
        {"overwrite inside", false, 1, 1, 1, {'a', 'X', 'Y', 'd'}, 3, repaint::FromPreviousCaret},
        {"overwrite at the end appends", false, 4, 4, 4, {'a', 'b', 'c', 'd', 'X', 'Y'}, 6, repaint::FromPreviousCaret},
        {"overwrite across the end", false, 3, 3, 3, {'a', 'b', 'c', 'X', 'Y'}, 5, repaint::FromPreviousCaret},
        {"over a selection in overwrite mode", false, 1, 4, 4, {'a', 'X', 'Y'}, 3, repaint::FromSelection},
        {"over a selection in insert mode", true, 0, 1, 1, {'X', 'Y', 'b', 'c', 'd'}, 2, repaint::FromSelection},
    };
    for (const auto& c : cases) {
        ClipEditor t;
        t.setBytes("abcd");
        t.ed.view.lastScrollLength = 4;
        t.ed.view.insertMode = c.insert;
        t.select(c.selStart, c.selEnd, true);
        t.ed.view.setCaretOffset(c.caret);
        t.offer({'X', 'Y'});
        pasteClipboard(t.ed);
        EXPECT_EQ(t.bytes(), c.want) << c.name;
        EXPECT_EQ(t.ed.view.caretOffset(), c.wantCaret) << c.name;
        EXPECT_FALSE(t.ed.view.hasSelection()) << c.name;
        EXPECT_EQ(t.surface.paints.back(), c.kind) << c.name;
        // With a single read, the count that is checked and the bytes that are pasted come from
        // the same content.
        EXPECT_EQ(t.clipboard.blockReads, 1) << c.name;
        EXPECT_EQ(t.ed.journal.undo.count, 1) << c.name;
        undo(t.ed);
        EXPECT_EQ(t.bytes(), (Bytes{'a', 'b', 'c', 'd'})) << c.name;
        redo(t.ed);
        EXPECT_EQ(t.bytes(), c.want) << c.name;
    }
}

TEST(Paste, OverwriteRecordIsCutAtTheEndOfTheFile)
{
    ClipEditor t;
    t.setBytes("abcd");
    // Three bytes are pasted with only one left after the caret, 4 - 3, so one is overwritten and
    // two are appended.
    t.ed.view.setCaretOffset(3);
    t.offer({'X', 'Y', 'Z'});
    pasteClipboard(t.ed);
    const JournalRecord r = topRecord(t.ed.journal.undo, false);
    EXPECT_EQ(r.kind, RecordOverwrite);
    EXPECT_EQ(r.pos, 3);
    EXPECT_EQ(r.a, 4); // length before
    EXPECT_EQ(r.b, 1); // only the byte that was in the file
}

TEST(Paste, RedoPastTheEndBringsBackEveryPastedByte)
{
    // Bytes left in storage past the end are overwritten between the undo
    // and the redo of the paste; the redo must not rely on them.
    ClipEditor t;
    t.setBytes("abcdefgh");
    t.select(4, 8, true);
    deleteAtCaret(t.ed, false); // abcd
    t.ed.view.setCaretOffset(4);
    t.offer({'X', 'Y'});
    pasteClipboard(t.ed); // abcdXY, recorded as an overwrite of 0 bytes
    undo(t.ed);           // abcd
    undo(t.ed);           // abcdefgh: storage 4..5 holds ef again
    redo(t.ed);           // abcd
    // This redo must write X and Y from what the journal kept, since the second undo put e and f
    // back in their places.
    redo(t.ed);
    EXPECT_EQ(t.bytes(), (Bytes{'a', 'b', 'c', 'd', 'X', 'Y'}));
}

TEST(Paste, RefusesWhatItCannotPaste)
{
    // Each row has one thing wrong. The first two carry a well-formed block, so only the
    // prohibition or the closed clipboard can refuse them. A count of 9 with one byte of data
    // would read past the block, and two bytes cannot hold the four of a count.
    struct Case {
        const char* name;
        bool prohibited;
        bool opens;
        std::optional<Bytes> block;
    } cases[] = {
        {"edit-prohibited", true, true, Bytes{1, 0, 0, 0, 'X', 0}},
        {"clipboard closed", false, false, Bytes{1, 0, 0, 0, 'X', 0}},
        {"no private block", false, true, std::nullopt},
        {"count beyond the data", false, true, Bytes{9, 0, 0, 0, 'X', 0}},
        {"too short for a count", false, true, Bytes{1, 0}},
    };
    for (const auto& c : cases) {
        ClipEditor t;
        t.setBytes("abcd");
        t.ed.doc.editProhibited = c.prohibited;
        t.clipboard.opens = c.opens;
        t.clipboard.block = c.block;
        pasteClipboard(t.ed);
        EXPECT_EQ(t.bytes(), (Bytes{'a', 'b', 'c', 'd'})) << c.name;
        EXPECT_EQ(t.ed.journal.undo.count, 0) << c.name;
        EXPECT_EQ(t.ed.doc.modifiedBalance, 0) << c.name;
    }
}

TEST(Paste, StorageThatCannotGrowChangesNothing)
{
    ClipEditor t;
    t.setBytes(std::string(4096, 'a'));
    t.ed.view.insertMode = true;
    t.offer(Bytes(100, 'b'));
    // Set after the document has its 4096 bytes. The paste needs 4196, so even growth to the exact
    // size is refused.
    ByteBlock::setAllocationLimitForTesting(4096);
    pasteClipboard(t.ed);
    // Lifted before the checks, as the limit would outlast the test.
    ByteBlock::setAllocationLimitForTesting(0);
    EXPECT_EQ(t.ed.doc.length, 4096);
    EXPECT_EQ(t.ed.journal.undo.count, 0);
}

TEST(Paste, GrowsWithHeadroomAndFallsBackToExactlyWhatItNeeds)
{
    // Room for a quarter more where it can be had, so a run of pastes at the
    // end does not grow the storage every time.
    {
        ClipEditor t;
        t.setBytes(std::string(4096, 'a'));
        t.ed.view.insertMode = true;
        t.offer(Bytes(100, 'b'));
        pasteClipboard(t.ed);
        EXPECT_EQ(t.ed.doc.length, 4196);
        EXPECT_EQ(t.ed.doc.capacity(), 4096 + 1024);
    }
    // Where only the pasted bytes fit, the paste still goes through.
    for (bool insert : {true, false}) {
        ClipEditor t;
        t.setBytes(std::string(4096, 'a'));
        t.ed.view.insertMode = insert;
        // At the end both modes append, so insert and overwrite must each grow the storage by 100.
        t.ed.view.setCaretOffset(4096);
        t.offer(Bytes(100, 'b'));
        // Admits the exact need of 4196 but not the 5120 that a quarter of headroom would take.
        ByteBlock::setAllocationLimitForTesting(4196);
        pasteClipboard(t.ed);
        ByteBlock::setAllocationLimitForTesting(0);
        EXPECT_EQ(t.ed.doc.length, 4196) << insert;
        EXPECT_EQ(t.ed.doc.capacity(), 4196) << insert;
        EXPECT_EQ(t.ed.doc.bytes()[4195], 'b') << insert;
        EXPECT_EQ(t.ed.journal.undo.count, 1) << insert;
    }
}

TEST(PasteCommand, FollowsTheClipboardAndTheProhibition)
{
    ClipEditor t;
    EXPECT_FALSE(updatePasteAvailable(t.ed));
    t.offer({1});
    EXPECT_TRUE(updatePasteAvailable(t.ed));
    EXPECT_TRUE(t.shell.enabled(cmd::Paste));
    // The prohibition alone switches the command and the button off, and lifting it brings the
    // command back, with no call to updatePasteAvailable() in between.
    setEditProhibited(t.ed, true);
    EXPECT_FALSE(t.shell.enabled(cmd::Paste));
    EXPECT_FALSE(t.shell.buttons[button::Paste]);
    setEditProhibited(t.ed, false);
    EXPECT_TRUE(t.shell.enabled(cmd::Paste));
    // An editor without a clipboard must answer no rather than follow the null pointer.
    t.ed.clipboard = nullptr;
    EXPECT_FALSE(pasteAvailable(t.ed));
}

} // namespace
} // namespace kx
