#pragma once
// The edits' records on the journal, taken from the document and caret as
// they are now, and the redo stack's counterparts pushed by an undo.

#include <cstdint>

namespace kx {

struct Editor;

// The edits' pushes onto the undo stack, taken from the document and caret
// as they are now. A push by a new edit (not by a redo) empties the redo
// stack. Each answers false, changing nothing, when the stack cannot grow.
// Bytes at or past the document's length are stored as 0.
bool recordInsertion(Editor& ed, std::int32_t n);
bool recordOverwrite(Editor& ed, std::int32_t n);
bool recordReplacement(Editor& ed, std::int32_t inserted, std::int32_t removed);
bool recordDeletion(Editor& ed, std::int32_t n, std::int32_t at);

// The undo's pushes onto the redo stack.
bool pushRedoInsertion(Editor& ed, std::int32_t pos, std::int32_t count); // stores the bytes at pos
bool pushRedoOverwrite(Editor& ed, std::int32_t pos, std::int32_t count); // current length and bytes
bool pushRedoReplacement(Editor& ed, std::int32_t pos, std::int32_t removeCount, std::int32_t storedCount);
bool pushRedoDeletion(Editor& ed, std::int32_t pos, std::int32_t count);

// A replace-all: its head (the first hit, the hit count) and payload, onto
// the undo stack as recordInsertion and the others push, or onto the redo
// stack by an undo.
bool recordReplaceAll(Editor& ed, std::int32_t pos, std::int32_t count, const std::uint8_t* payload,
                      std::int32_t payloadSize);
bool pushRedoReplaceAll(Editor& ed, std::int32_t pos, std::int32_t count, const std::uint8_t* payload,
                        std::int32_t payloadSize);

// Empties both stacks and gives their blocks back their first size.
void emptyJournal(Editor& ed);

} // namespace kx
