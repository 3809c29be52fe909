#pragma once
// The four text forms of a selection. Each exists twice: as the exact
// NUL-terminated block of code-page-932 text (lines ending in CR LF), and as
// the UTF-8 text the clipboard takes, whose exact length is known before it
// is written in one pass. The forms of plain ASCII are the same bytes in
// both; the string and dump forms are converted cell by cell, as the
// character column shows them. The document's path is copied in as it is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

struct Document;

enum class TextForm { String, HexSequence, DumpList, SourceArray };

// A text block and where the path lies in it, so that the path can keep its
// native encoding when the rest is converted.
struct TextBlock {
    std::string bytes;          // the whole block, its terminating 0 included
    std::size_t pathOffset = 0; // path bytes [pathOffset, pathOffset + pathLength)
    std::size_t pathLength = 0;
};

// n + 1 bytes: the bytes unchanged, then 0.
TextBlock stringText(const std::uint8_t* bytes, std::int32_t n);
// 3n bytes: "41 0A FF" and 0; nothing for n = 0.
TextBlock hexSequenceText(const std::uint8_t* bytes, std::int32_t n);
// The same text without its terminator, written into `out`: 3n - 1 bytes
// (0 for n = 0), which is also its length.
std::size_t hexSequenceLength(std::size_t n);
std::size_t writeHexSequenceText(char* out, const std::uint8_t* bytes, std::size_t n);
// Whole rows of 16 bytes from the row holding s to the row holding e - 1,
// laid out as the view lays them out: 78 r + path length + 161 bytes. For
// the code-page modes (ASCII, Shift-JIS, Unicode); UTF-8 and EUC-JP have no
// code-page block, their dump list is only written for the clipboard.
TextBlock dumpListText(const Document& doc, std::int32_t s, std::int32_t e, std::int32_t charCodeMode);
// A C array of the n = e - s bytes at s.
TextBlock sourceArrayText(const Document& doc, std::int32_t s, std::int32_t e);

// The block as UTF-8 text for the clipboard: up to its first 0, the
// code-page text converted cell by cell, the path taken as it is.
std::string clipboardText(const TextBlock& block);

// The UTF-8 text of a form for the selection [s, e) (not empty, inside the
// document), made in one pass: the room it needs at most (exact for every
// form but the dump list outside ASCII mode), then the text written into
// that room, answering its length. The string form ends before the first 0
// byte of the selection; in UTF-8 and EUC-JP it is read in that code, "."
// standing for each byte that begins no character.
std::size_t clipboardTextCapacity(const Document& doc, std::int32_t s, std::int32_t e, TextForm form,
                                  std::int32_t charCodeMode);
std::size_t writeClipboardText(char* out, const Document& doc, std::int32_t s, std::int32_t e, TextForm form,
                               std::int32_t charCodeMode);

} // namespace kx
