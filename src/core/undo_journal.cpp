#include "core/undo_journal.h"

#include "core/document.h"
#include "core/little_endian.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kx {
namespace {

constexpr std::int64_t kMaxBlock = std::numeric_limits<std::int32_t>::max();
// Where a head's fields stand: kind, pos, the first field, the second.
constexpr std::size_t kPosAt = 1;
constexpr std::size_t kFirstFieldAt = 5;
constexpr std::size_t kSecondFieldAt = 9;
constexpr std::int32_t kIndexEntry = 4; // one little-endian int32 a record
static_assert(kSecondFieldAt + 4 == kLongRecordHead && kSecondFieldAt == kShortRecordHead);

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

} // namespace

std::uint8_t* reserveRecord(JournalStack& stack, std::int64_t size)
{
    if (!ensureBlock(stack.records, std::int64_t(stack.recordsUsed) + size))
        return nullptr;
    if (!ensureBlock(stack.index, (std::int64_t(stack.count) + 1) * kIndexEntry))
        return nullptr;
    return stack.records.data() + stack.recordsUsed;
}

void commitRecord(JournalStack& stack, std::int32_t size)
{
    writeLe32(stack.index.data() + std::size_t(stack.count) * kIndexEntry, std::uint32_t(stack.recordsUsed));
    stack.recordsUsed += size;
    stack.count += 1;
}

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
    const std::uint32_t offset = readLe32(stack.index.data() + std::size_t(stack.count - 1) * kIndexEntry);
    const std::uint8_t* p = stack.records.data() + offset;
    r.kind = p[0];
    r.pos = std::int32_t(readLe32(p + kPosAt));
    r.a = std::int32_t(readLe32(p + kFirstFieldAt));
    switch (r.kind) {
    case RecordInsertion:
    case RecordDeletion: {
        const bool hasBytes = (r.kind == RecordInsertion) == onRedo;
        r.storedCount = hasBytes ? r.a : 0;
        r.stored = p + kShortRecordHead;
        r.size = kShortRecordHead + r.storedCount;
        break;
    }
    default:
        r.b = std::int32_t(readLe32(p + kSecondFieldAt));
        r.storedCount = r.b;
        r.stored = p + kLongRecordHead;
        r.size = kLongRecordHead + r.storedCount;
        break;
    }
    return r;
}

void popRecord(JournalStack& stack, const JournalRecord& top)
{
    stack.recordsUsed -= top.size;
    stack.count -= 1;
}

bool pushDocumentRecord(JournalStack& stack, const Document& doc, std::uint8_t kind, std::int32_t pos, std::int32_t f1,
                        const std::int32_t* f2, std::int32_t from, std::int32_t n)
{
    if (n < 0)
        return false;
    const std::int32_t head = f2 ? kLongRecordHead : kShortRecordHead;
    std::uint8_t* rec = reserveRecord(stack, std::int64_t(head) + n);
    if (!rec)
        return false;
    rec[0] = kind;
    writeLe32(rec + kPosAt, std::uint32_t(pos));
    writeLe32(rec + kFirstFieldAt, std::uint32_t(f1));
    if (f2)
        writeLe32(rec + kSecondFieldAt, std::uint32_t(*f2));
    copyDocumentBytes(rec + head, doc, from, n);
    commitRecord(stack, head + n);
    return true;
}

void resetJournal(UndoJournal& journal)
{
    for (JournalStack* stack : {&journal.undo, &journal.redo}) {
        stack->clear();
        // Shrinking cannot fail in a way that matters: a block that keeps
        // its size is still a valid, empty stack.
        stack->records.resize(kJournalBlockSize);
        stack->index.resize(kJournalBlockSize);
    }
    journal.replaying = ReplayingNone;
}

} // namespace kx
