#pragma once
// What the text export's reference forms and its one-pass writers share:
// the dump list's and the C array's layout, their heads, and the tables of
// digits. Private to the text export.

#include "core/document.h"
#include "core/hex_text.h"
#include "core/row_layout.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace kx::export_parts {

// A dump line is the row without its first column (columns 1 ... 76:
// offset, hexadecimal cells, characters and the overflow cell), then CR LF;
// the blank after the offset digits holds ":".
inline constexpr int kDumpShift = 1;
inline constexpr int kDumpCells = kOverflowCell;                 // 76
inline constexpr int kDumpLine = kDumpCells + 2;                 // 78
inline constexpr int kDumpColon = kOffsetCells - 1 - kDumpShift; // 8
inline constexpr int kDumpHex = kHexCell0 - kDumpShift;          // 10
inline constexpr int kDumpGap = kPaneGapCell - kDumpShift;       // 58
inline constexpr int kDumpChars = kCharCell0 - kDumpShift;       // 59
inline constexpr int kDumpOverflow = kOverflowCell - kDumpShift; // 75
// The character cells of a row with the overflow cell.
inline constexpr int kCharCells = kBytesPerRow + 1;
static_assert(kDumpChars + kCharCells == kDumpCells);
// The C array writes 16 values a line: a tab, " 0xAB," each, CR LF.
inline constexpr std::int32_t kArrayValuesPerLine = 16;
inline constexpr int kArrayCell = 6;
inline constexpr int kArrayLine = kArrayValuesPerLine * kArrayCell + 2;

// ---- digits ----------------------------------------------------------------

// "AB " and one byte to spare for every byte value, for one copy each.
struct SequenceCells {
    char cell[256][4];
    constexpr SequenceCells() : cell{}
    {
        for (int b = 0; b < 256; ++b) {
            cell[b][0] = kHexDigits[b >> 4];
            cell[b][1] = kHexDigits[b & 0xF];
            cell[b][2] = ' ';
            cell[b][3] = ' ';
        }
    }
};
inline constexpr SequenceCells kSequenceCells;

inline constexpr char kDumpColumns[] =
    "[offset]: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF \r\n";
static_assert(sizeof kDumpColumns - 1 == kDumpLine);

// The dump list's head: "[path]\r\n", the column line and the separator.
std::string dumpHead(const Document& doc);

// Walks the dump list's rows for [s, e), handing each line (CR LF
// included) to `line`.
template <typename Line>
void forEachDumpRow(const Document& doc, std::int32_t s, std::int32_t e, std::int32_t charCodeMode, Line&& line)
{
    const std::int32_t firstRow = rowOf(s);
    const std::int64_t rows = std::int64_t(rowOf(e - 1)) - firstRow + 1;
    bool continued = startCarry(doc, firstRow * kBytesPerRow, charCodeMode);
    RowText row;
    TrailMap trail{};
    char text[kDumpLine];
    for (std::int64_t r = 0; r < rows; ++r) {
        buildRow(doc, std::int32_t((firstRow + r) * kBytesPerRow), continued, charCodeMode, row, trail);
        std::memcpy(text, row.cells.data() + kDumpShift, kDumpCells);
        text[kDumpColon] = ':';
        if (std::uint8_t(text[kDumpOverflow]) < 0x20)
            text[kDumpOverflow] = ' ';
        text[kDumpCells] = '\r';
        text[kDumpCells + 1] = '\n';
        line(text);
    }
}

// The C array's head up to and including the line that opens the array.
std::string sourceArrayHead(const Document& doc, std::int32_t s, std::int32_t e);

// The C array's body and end, without the terminating 0.
std::size_t sourceArrayBodyLength(std::int32_t n);

// The C array's body and end at p, answering where they end. Every cell's
// copy spills two bytes into the next cell or the line end, which the writes
// after it replace.
char* writeSourceArrayBody(char* p, const std::uint8_t* bytes, std::int32_t n);

// "41 0A FF": 3n - 1 bytes.
char* writeHexSequence(char* p, const std::uint8_t* bytes, std::int32_t n);

} // namespace kx::export_parts
