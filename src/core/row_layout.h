#pragma once
// The text of the view without any window: the header line and one 78-cell
// line per row of 16 bytes, decoded in the current character-code mode.

#include <array>
#include <cstdint>

namespace kx {

struct Document;

// The geometry of a row: 16 bytes, shown on a line of 78 cells.
inline constexpr int kBytesPerRow = 16;
inline constexpr int kOffsetCells = 10;  // columns 0-9: the row's offset between blanks
inline constexpr int kHexCell0 = 11;     // first column of hexadecimal cell 0
inline constexpr int kHexCellWidth = 3;  // two digits and a blank
inline constexpr int kPaneGapCell = 59;  // the blank between the hexadecimal cells and the characters
inline constexpr int kCharCell0 = 60;    // character cell 0
inline constexpr int kOverflowCell = 76; // the second half of a character begun in cell 15
inline constexpr int kLastCell = 77;     // the blank that ends the line
inline constexpr int kLineCells = 78;

// The first column of hexadecimal cell i (of its two digits).
constexpr int hexCellColumn(int i) { return kHexCell0 + kHexCellWidth * i; }
constexpr int charCellColumn(int i) { return kCharCell0 + i; }
constexpr std::int32_t rowOf(std::int32_t offset) { return offset / kBytesPerRow; }
constexpr std::int32_t columnOf(std::int32_t offset) { return offset % kBytesPerRow; }
// After the last hexadecimal cell comes the blank before the characters.
static_assert(hexCellColumn(kBytesPerRow) == kPaneGapCell && kPaneGapCell + 1 == kCharCell0);
static_assert(charCellColumn(kBytesPerRow) == kOverflowCell);

// The header template; columns 1-8 take the caret address.
inline constexpr char kHeaderTemplate[] =
    " 00000000  +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF  ";
static_assert(sizeof kHeaderTemplate == kLineCells + 1);

struct RowText {
    std::array<char, kLineCells> cells;
    // In UTF-8 and EUC-JP a cell may show a character the code page has no
    // byte for: glyphs[j] is the character drawn from column j (its cell's
    // byte is then a space), 0 where the byte is drawn. Only rows of those
    // codes set `hasGlyphs`.
    std::array<char32_t, kLineCells> glyphs{};
    bool hasGlyphs = false;
};

// Entry i: 0 where character cell i begins a character (or holds none);
// otherwise how many cells back the character it belongs to begins (1 for the
// second half of a two-byte character, up to 3 in UTF-8).
using TrailMap = std::array<std::uint8_t, kBytesPerRow>;

enum class AddressKind { FileOffset, MemoryAddress };

struct CaretAddress {
    std::array<char, 8> text;
    AddressKind kind;
};

CaretAddress caretAddressText(const Document& doc, std::int32_t caretOffset, bool showMemoryAddress);
RowText headerText(const CaretAddress& address);

// The continued flag for the first row of a run starting at rowStart.
bool startCarry(const Document& doc, std::int32_t rowStart, std::int32_t charCodeMode);

// Builds the row starting at rowStart; `continued` carries from the row
// before to the row after whether a character of the one reaches into the
// other (Shift-JIS, UTF-8, EUC-JP). Blank rows leave `continued` and `trail`
// as they were.
void buildRow(const Document& doc, std::int32_t rowStart, bool& continued, std::int32_t charCodeMode, RowText& row,
              TrailMap& trail);

} // namespace kx
