#include "editor/journal_records.h"

#include "core/little_endian.h"
#include "editor/editor.h"

namespace kx {
namespace {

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
    if (ed.journal.replaying != ReplayingRedo) {
        forgetSavedStateOnRedoSide(ed);
        ed.journal.redo.clear();
    }
    ed.events().undoStateChanged();
}

void writeReplaceAllHead(std::uint8_t* head, std::int32_t pos, std::int32_t count, std::int32_t payloadSize)
{
    head[0] = RecordReplaceAll;
    writeLe32(head + 1, std::uint32_t(pos));
    writeLe32(head + 5, std::uint32_t(count));
    writeLe32(head + 9, std::uint32_t(payloadSize));
}

bool pushReplaceAll(JournalStack& stack, std::int32_t pos, std::int32_t count, const std::uint8_t* payload,
                    std::int32_t payloadSize)
{
    std::uint8_t head[kLongRecordHead];
    writeReplaceAllHead(head, pos, count, payloadSize);
    return pushRecord(stack, head, kLongRecordHead, payload, payloadSize);
}

} // namespace

bool recordInsertion(Editor& ed, std::int32_t n)
{
    // The inserted bytes are not there yet: the head alone.
    const std::int32_t pos = ed.view.caretOffset();
    if (!pushDocumentRecord(ed.journal.undo, ed.doc, RecordInsertion, pos, n, nullptr, pos, 0))
        return false;
    afterUndoPush(ed);
    return true;
}

bool recordOverwrite(Editor& ed, std::int32_t n)
{
    const std::int32_t pos = ed.view.caretOffset();
    if (!pushDocumentRecord(ed.journal.undo, ed.doc, RecordOverwrite, pos, ed.doc.length, &n, pos, n))
        return false;
    afterUndoPush(ed);
    return true;
}

bool recordReplacement(Editor& ed, std::int32_t inserted, std::int32_t removed)
{
    const std::int32_t s = ed.view.selectionStart;
    if (!pushDocumentRecord(ed.journal.undo, ed.doc, RecordReplacement, s, inserted, &removed, s, removed))
        return false;
    afterUndoPush(ed);
    return true;
}

bool recordDeletion(Editor& ed, std::int32_t n, std::int32_t at)
{
    if (!pushDocumentRecord(ed.journal.undo, ed.doc, RecordDeletion, at, n, nullptr, at, n))
        return false;
    afterUndoPush(ed);
    return true;
}

bool pushRedoInsertion(Editor& ed, std::int32_t pos, std::int32_t count)
{
    if (!pushDocumentRecord(ed.journal.redo, ed.doc, RecordInsertion, pos, count, nullptr, pos, count))
        return false;
    ed.events().undoStateChanged();
    return true;
}

bool pushRedoOverwrite(Editor& ed, std::int32_t pos, std::int32_t count)
{
    if (!pushDocumentRecord(ed.journal.redo, ed.doc, RecordOverwrite, pos, ed.doc.length, &count, pos, count))
        return false;
    ed.events().undoStateChanged();
    return true;
}

bool pushRedoReplacement(Editor& ed, std::int32_t pos, std::int32_t removeCount, std::int32_t storedCount)
{
    if (!pushDocumentRecord(ed.journal.redo, ed.doc, RecordReplacement, pos, removeCount, &storedCount, pos,
                            storedCount))
        return false;
    ed.events().undoStateChanged();
    return true;
}

bool pushRedoDeletion(Editor& ed, std::int32_t pos, std::int32_t count)
{
    if (!pushDocumentRecord(ed.journal.redo, ed.doc, RecordDeletion, pos, count, nullptr, pos, 0))
        return false;
    ed.events().undoStateChanged();
    return true;
}

std::uint8_t* reserveReplaceAll(Editor& ed, std::int32_t pos, std::int32_t count, std::int32_t payloadSize)
{
    if (payloadSize < 0)
        return nullptr;
    std::uint8_t* rec = reserveRecord(ed.journal.undo, std::int64_t(kLongRecordHead) + payloadSize);
    if (!rec)
        return nullptr;
    writeReplaceAllHead(rec, pos, count, payloadSize);
    return rec + kLongRecordHead;
}

void commitReplaceAll(Editor& ed, std::int32_t payloadSize)
{
    commitRecord(ed.journal.undo, kLongRecordHead + payloadSize);
    afterUndoPush(ed);
}

bool recordReplaceAll(Editor& ed, std::int32_t pos, std::int32_t count, const std::uint8_t* payload,
                      std::int32_t payloadSize)
{
    if (!pushReplaceAll(ed.journal.undo, pos, count, payload, payloadSize))
        return false;
    afterUndoPush(ed);
    return true;
}

bool pushRedoReplaceAll(Editor& ed, std::int32_t pos, std::int32_t count, const std::uint8_t* payload,
                        std::int32_t payloadSize)
{
    if (!pushReplaceAll(ed.journal.redo, pos, count, payload, payloadSize))
        return false;
    ed.events().undoStateChanged();
    return true;
}

void emptyJournal(Editor& ed) { resetJournal(ed.journal); }

} // namespace kx
