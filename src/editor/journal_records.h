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

// A replace-all's record, built in place on the undo stack so that its
// payload (up to the record's limit) is never held twice: the room for the
// payload after its head (the first hit, the hit count), null when the
// stack cannot grow; then, once the document has changed, the commit, as
// recordInsertion and the others push. Until committed the stack holds
// what it held.
std::uint8_t* reserveReplaceAll(Editor& ed, std::int32_t pos, std::int32_t count, std::int32_t payloadSize);
void commitReplaceAll(Editor& ed, std::int32_t payloadSize);
// A replace-all's record copied from the other stack: by a redo onto the
// undo stack, by an undo onto the redo stack.
bool recordReplaceAll(Editor& ed, std::int32_t pos, std::int32_t count, const std::uint8_t* payload,
                      std::int32_t payloadSize);
bool pushRedoReplaceAll(Editor& ed, std::int32_t pos, std::int32_t count, const std::uint8_t* payload,
                        std::int32_t payloadSize);

// Empties both stacks and gives their blocks back their first size.
void emptyJournal(Editor& ed);

} // namespace kx
