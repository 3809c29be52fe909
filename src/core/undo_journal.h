#pragma once
// The undo and redo stacks: packed records of the edits, in the order they
// were pushed. A record is a kind byte, little-endian int32 fields and, for
// some kinds, the bytes it restores:
//   Insertion   undo: kind pos count                 (9)
//               redo: kind pos count bytes           (9 + count)
//   Overwrite   both: kind pos lengthBefore count bytes (13 + count)
//   Replacement both: kind pos removeCount storedCount bytes (13 + storedCount)
//   Deletion    undo: kind pos count bytes           (9 + count)
//               redo: kind pos count                 (9)
//   ReplaceAll  both: kind pos hitCount payloadSize payload (13 + payloadSize),
//               pos the first hit; the payload as core/replace_all.h lays it out

#include "platform/byte_block.h"

#include <cstdint>

namespace kx {

struct Document;

enum RecordKind : std::uint8_t {
    RecordInsertion = 1,
    RecordOverwrite = 2,
    RecordReplacement = 3,
    RecordDeletion = 4,
    RecordReplaceAll = 5,
};

// A record's head: the kind byte and pos, then one field or two.
inline constexpr std::int32_t kShortRecordHead = 9;
inline constexpr std::int32_t kLongRecordHead = 13;

inline constexpr std::int32_t kJournalBlockSize = 1024;

struct JournalStack {
    ByteBlock records; // packed records
    std::int32_t recordsUsed = 0;
    ByteBlock index; // int32 offsets of the records, little-endian
    std::int32_t count = 0;

    JournalStack()
    {
        records.resize(kJournalBlockSize);
        index.resize(kJournalBlockSize);
    }
    std::int32_t recordsCapacity() const { return std::int32_t(records.capacity()); }
    std::int32_t indexCapacity() const { return std::int32_t(index.capacity()); }
    bool empty() const { return count == 0; }
    void clear()
    {
        recordsUsed = 0;
        count = 0;
    }
};

// What the edit operations are doing when they change the bytes.
enum Replaying : std::int32_t { ReplayingNone = 0, ReplayingUndo = 1, ReplayingRedo = 2 };

struct UndoJournal {
    JournalStack undo;
    JournalStack redo;
    Replaying replaying = ReplayingNone;
};

// One record as read back from a stack. The meaning of a and b follows the
// kind: Insertion and Deletion (count, -), Overwrite (lengthBefore, count),
// Replacement (removeCount, storedCount), ReplaceAll (hitCount, payloadSize).
struct JournalRecord {
    std::uint8_t kind = 0;
    std::int32_t pos = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
    const std::uint8_t* stored = nullptr; // into the stack's block; valid until the next push
    std::int32_t storedCount = 0;
    std::int32_t size = 0; // bytes the record takes on its stack
};

// Room for a record of `size` bytes on top of the stack, for the caller to
// fill in place and then commit; null when the stack cannot grow. Until
// committed the stack holds what it held, and the room lasts until the
// stack's next reservation.
std::uint8_t* reserveRecord(JournalStack& stack, std::int64_t size);
void commitRecord(JournalStack& stack, std::int32_t size);

// Appends a record of head bytes followed by stored bytes; grows the stack
// first. False (and the stack unchanged) when it cannot grow.
bool pushRecord(JournalStack& stack, const std::uint8_t* head, std::int32_t headSize, const std::uint8_t* stored,
                std::int32_t storedCount);
// The top record; the stack must not be empty. `onRedo` tells which layout
// the Insertion and Deletion kinds have.
JournalRecord topRecord(const JournalStack& stack, bool onRedo);
void popRecord(JournalStack& stack, const JournalRecord& top);

// A record whose stored bytes are n document bytes from `from` (those at or
// past the length stored as 0), after a head of the kind, pos, f1 and, when
// given, f2. False (and the stack unchanged) when it cannot grow.
bool pushDocumentRecord(JournalStack& stack, const Document& doc, std::uint8_t kind, std::int32_t pos, std::int32_t f1,
                        const std::int32_t* f2, std::int32_t from, std::int32_t n);

// Empties both stacks and gives their blocks back their first size.
void resetJournal(UndoJournal& journal);

} // namespace kx
