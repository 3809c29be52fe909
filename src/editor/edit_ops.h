#pragma once
// Edits of the document's bytes, each recorded in the undo journal, and
// undo, redo and select all. Nothing here changes bytes while the document
// is edit-prohibited.

#include <cstdint>
#include <string_view>

namespace kx {

struct Editor;

// d is the digit's value 0 ... 15 (the view turns '0'-'9', 'a'-'f', 'A'-'F' into it).
void typeHexDigit(Editor& ed, int d);
// ch is one byte of a CP932 character as typed (a lead byte, its trail byte,
// or a single-byte character).
void typeCharacter(Editor& ed, unsigned ch);
// A character the code page does not have, typed in the Unicode mode as its
// one or two UTF-16 units, low byte first, as one step.
void typeUnicodeUnits(Editor& ed, std::u16string_view units);
// A character of UTF-8 or EUC-JP as its bytes in that code (one to four),
// as one step.
void typeCodeBytes(Editor& ed, const std::uint8_t* bytes, std::int32_t n);
void deleteAtCaret(Editor& ed, bool backspace);
void undo(Editor& ed);
void redo(Editor& ed);
void selectAll(Editor& ed);

} // namespace kx
