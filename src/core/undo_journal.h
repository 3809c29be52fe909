#pragma once
// The undo and redo stacks: packed records of the edits, in the order they
// were pushed. (The push, pop and replay operations live with the edits.)

#include "platform/byte_block.h"

#include <cstdint>

namespace kx {

struct Editor;

struct JournalStack {
    ByteBlock records;             // packed records
    std::int32_t recordsUsed = 0;
    ByteBlock index;               // int32 offsets of the records, little-endian
    std::int32_t count = 0;

    JournalStack()
    {
        records.resize(1024);
        index.resize(1024);
    }
    std::int32_t recordsCapacity() const { return std::int32_t(records.capacity()); }
    std::int32_t indexCapacity() const { return std::int32_t(index.capacity()); }
    void clear()
    {
        recordsUsed = 0;
        count = 0;
    }
};

struct UndoJournal {
    JournalStack undo;
    JournalStack redo;
    std::int32_t replaying = 0; // 0 editing, 1 applying an undo, 2 applying a redo
};

// Empties both stacks.
void emptyJournal(Editor& ed);

// Enables undo (40006) and redo (40007) with their buttons while the document
// may be edited and the stack holds a record.
void updateUndoRedoCommands(Editor& ed);

} // namespace kx
