#include "core/undo_journal.h"

#include "core/editor.h"
#include "core/little_endian.h"
#include "shell/command_ids.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kx {
namespace {

constexpr std::int64_t kMaxBlock = std::numeric_limits<std::int32_t>::max();

// Room for `needed` bytes: the next 1024-byte step, or half as much again
// when that is more, so that a long run of edits costs a number of
// reallocations logarithmic, not linear, in its size.
bool ensureBlock(ByteBlock& block, std::int64_t needed)
{
    const std::int64_t capacity = std::int64_t(block.capacity());
    if (needed <= capacity)
        return true;
    if (needed > kMaxBlock)
        return false;
    std::int64_t want = std::max(needed + kJournalBlockSize, capacity + capacity / 2);
    want = std::min(want, kMaxBlock);
    return block.resize(std::size_t(want));
}

// Reserves a record of `size` bytes on top of the stack; the caller fills
// it and then commits. Null when the stack cannot grow.
std::uint8_t* reserveRecord(JournalStack& stack, std::int64_t size)
{
    if (!ensureBlock(stack.records, std::int64_t(stack.recordsUsed) + size))
        return nullptr;
    if (!ensureBlock(stack.index, std::int64_t(stack.count) * 4 + 4))
        return nullptr;
    return stack.records.data() + stack.recordsUsed;
}

void commitRecord(JournalStack& stack, std::int32_t size)
{
    writeLe32(stack.index.data() + std::size_t(stack.count) * 4, std::uint32_t(stack.recordsUsed));
    stack.recordsUsed += size;
    stack.count += 1;
}

// Copies n document bytes from pos; those at or past the length read 0, so
// that nothing beyond the file (or its storage) is ever read.
void copyDocumentBytes(std::uint8_t* out, const Document& doc, std::int32_t pos, std::int32_t n)
{
    const std::int32_t inside = std::clamp(doc.length - pos, 0, n);
    if (inside > 0)
        std::memcpy(out, doc.bytes() + pos, std::size_t(inside));
    if (n > inside)
        std::memset(out + inside, 0, std::size_t(n - inside));
}

// A record whose stored bytes are the document's bytes at `from`.
bool pushFromDocument(Editor& ed, JournalStack& stack, std::uint8_t kind, std::int32_t pos, std::int32_t f1,
                      const std::int32_t* f2, std::int32_t from, std::int32_t n)
{
    if (n < 0)
        return false;
    const std::int32_t head = f2 ? 13 : 9;
    std::uint8_t* rec = reserveRecord(stack, std::int64_t(head) + n);
    if (!rec)
        return false;
    rec[0] = kind;
    writeLe32(rec + 1, std::uint32_t(pos));
    writeLe32(rec + 5, std::uint32_t(f1));
    if (f2)
        writeLe32(rec + 9, std::uint32_t(*f2));
    copyDocumentBytes(rec + head, ed.doc, from, n);
    commitRecord(stack, head + n);
    return true;
}

// Every counted change moves the undo count and the modified balance
// alike, so the balance reaches 0 only at the undo count of the saved
// state. A negative balance puts the saved state among the undone steps;
// once those are dropped it can never come back, so the balance is moved
// to where no undo count reaches 0: one above the count the coming
// adjustModified(+1) finds, the count being at least the pushed record.
void forgetSavedStateOnRedoSide(Editor& ed)
{
    if (ed.doc.modifiedBalance < 0)
        ed.doc.modifiedBalance = ed.journal.undo.count;
}

// A new edit makes the undone steps unreachable; the undo push of a redo
// must keep the rest of the redo stack.
void afterUndoPush(Editor& ed)
{
    if (ed.journal.replaying != 2) {
        forgetSavedStateOnRedoSide(ed);
        ed.journal.redo.clear();
    }
    updateUndoRedoCommands(ed);
}

} // namespace

bool pushRecord(JournalStack& stack, const std::uint8_t* head, std::int32_t headSize, const std::uint8_t* stored,
                std::int32_t storedCount)
{
    if (headSize < 0 || storedCount < 0)
        return false;
    const std::int64_t size = std::int64_t(headSize) + storedCount;
    std::uint8_t* rec = reserveRecord(stack, size);
    if (!rec)
        return false;
    std::memcpy(rec, head, std::size_t(headSize));
    if (storedCount > 0)
        std::memcpy(rec + headSize, stored, std::size_t(storedCount));
    commitRecord(stack, std::int32_t(size));
    return true;
}

JournalRecord topRecord(const JournalStack& stack, bool onRedo)
{
    JournalRecord r;
    const std::uint32_t offset = readLe32(stack.index.data() + std::size_t(stack.count - 1) * 4);
    const std::uint8_t* p = stack.records.data() + offset;
    r.kind = p[0];
    r.pos = std::int32_t(readLe32(p + 1));
    r.a = std::int32_t(readLe32(p + 5));
    switch (r.kind) {
    case RecordInsertion:
    case RecordDeletion: {
        const bool hasBytes = (r.kind == RecordInsertion) == onRedo;
        r.storedCount = hasBytes ? r.a : 0;
        r.stored = p + 9;
        r.size = 9 + r.storedCount;
        break;
    }
    default:
        r.b = std::int32_t(readLe32(p + 9));
        r.storedCount = r.b;
        r.stored = p + 13;
        r.size = 13 + r.storedCount;
        break;
    }
    return r;
}

void popRecord(JournalStack& stack, const JournalRecord& top)
{
    stack.recordsUsed -= top.size;
    stack.count -= 1;
}

bool recordInsertion(Editor& ed, std::int32_t n)
{
    std::uint8_t head[9];
    head[0] = RecordInsertion;
    writeLe32(head + 1, std::uint32_t(ed.view.caretOffset()));
    writeLe32(head + 5, std::uint32_t(n));
    if (!pushRecord(ed.journal.undo, head, 9, nullptr, 0))
        return false;
    afterUndoPush(ed);
    return true;
}

bool recordOverwrite(Editor& ed, std::int32_t n)
{
    const std::int32_t pos = ed.view.caretOffset();
    if (!pushFromDocument(ed, ed.journal.undo, RecordOverwrite, pos, ed.doc.length, &n, pos, n))
        return false;
    afterUndoPush(ed);
    return true;
}

bool recordReplacement(Editor& ed, std::int32_t inserted, std::int32_t removed)
{
    const std::int32_t s = ed.view.selectionStart;
    if (!pushFromDocument(ed, ed.journal.undo, RecordReplacement, s, inserted, &removed, s, removed))
        return false;
    afterUndoPush(ed);
    return true;
}

bool recordDeletion(Editor& ed, std::int32_t n, std::int32_t at)
{
    if (!pushFromDocument(ed, ed.journal.undo, RecordDeletion, at, n, nullptr, at, n))
        return false;
    afterUndoPush(ed);
    return true;
}

bool pushRedoInsertion(Editor& ed, std::int32_t pos, std::int32_t count)
{
    if (!pushFromDocument(ed, ed.journal.redo, RecordInsertion, pos, count, nullptr, pos, count))
        return false;
    updateUndoRedoCommands(ed);
    return true;
}

bool pushRedoOverwrite(Editor& ed, std::int32_t pos, std::int32_t count)
{
    if (!pushFromDocument(ed, ed.journal.redo, RecordOverwrite, pos, ed.doc.length, &count, pos, count))
        return false;
    updateUndoRedoCommands(ed);
    return true;
}

bool pushRedoReplacement(Editor& ed, std::int32_t pos, std::int32_t removeCount, std::int32_t storedCount)
{
    if (!pushFromDocument(ed, ed.journal.redo, RecordReplacement, pos, removeCount, &storedCount, pos, storedCount))
        return false;
    updateUndoRedoCommands(ed);
    return true;
}

bool pushRedoDeletion(Editor& ed, std::int32_t pos, std::int32_t count)
{
    std::uint8_t head[9];
    head[0] = RecordDeletion;
    writeLe32(head + 1, std::uint32_t(pos));
    writeLe32(head + 5, std::uint32_t(count));
    if (!pushRecord(ed.journal.redo, head, 9, nullptr, 0))
        return false;
    updateUndoRedoCommands(ed);
    return true;
}

void emptyJournal(Editor& ed)
{
    for (JournalStack* stack : {&ed.journal.undo, &ed.journal.redo}) {
        stack->clear();
        // Shrinking cannot fail in a way that matters: a block that keeps
        // its size is still a valid, empty stack.
        stack->records.resize(kJournalBlockSize);
        stack->index.resize(kJournalBlockSize);
    }
    ed.journal.replaying = 0;
}

void updateUndoRedoCommands(Editor& ed)
{
    bool undoOn = !ed.doc.editProhibited && ed.journal.undo.count > 0;
    bool redoOn = !ed.doc.editProhibited && ed.journal.redo.count > 0;
    ed.shell.setCommandEnabled(cmd::Undo, undoOn);
    ed.shell.setToolbarButtonEnabled(button::Undo, undoOn);
    ed.shell.setCommandEnabled(cmd::Redo, redoOn);
    ed.shell.setToolbarButtonEnabled(button::Redo, redoOn);
}

} // namespace kx
