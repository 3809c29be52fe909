#include "core/text_export.h"

#include "core/char_code_mode.h"
#include "core/char_codes.h"
#include "core/document.h"
#include "core/hex_text.h"
#include "core/row_layout.h"
#include "platform/cp932.h"
#include "platform/east_asian_width.h"
#include "platform/parallel.h"
#include "platform/utf8_char.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace kx {
namespace {

// A dump line is the row without its first column (columns 1 ... 76:
// offset, hexadecimal cells, characters and the overflow cell), then CR LF;
// the blank after the offset digits holds ":".
constexpr int kDumpShift = 1;
constexpr int kDumpCells = kOverflowCell;                 // 76
constexpr int kDumpLine = kDumpCells + 2;                 // 78
constexpr int kDumpColon = kOffsetCells - 1 - kDumpShift; // 8
constexpr int kDumpHex = kHexCell0 - kDumpShift;          // 10
constexpr int kDumpGap = kPaneGapCell - kDumpShift;       // 58
constexpr int kDumpChars = kCharCell0 - kDumpShift;       // 59
constexpr int kDumpOverflow = kOverflowCell - kDumpShift; // 75
// The character cells of a row with the overflow cell.
constexpr int kCharCells = kBytesPerRow + 1;
static_assert(kDumpChars + kCharCells == kDumpCells);
// The C array writes 16 values a line: a tab, " 0xAB," each, CR LF.
constexpr std::int32_t kArrayValuesPerLine = 16;
constexpr int kArrayCell = 6;
constexpr int kArrayLine = kArrayValuesPerLine * kArrayCell + 2;

// ---- digits ----------------------------------------------------------------

// The two upper-case digits of every byte value, so that each byte costs one
// two-byte copy.
struct DigitPairs {
    char pair[256][2];
    constexpr DigitPairs() : pair{}
    {
        for (int b = 0; b < 256; ++b) {
            pair[b][0] = kHexDigits[b >> 4];
            pair[b][1] = kHexDigits[b & 0xF];
        }
    }
};
constexpr DigitPairs kPairs;

inline void putPair(char* out, std::uint8_t b) { std::memcpy(out, kPairs.pair[b], 2); }

// ---- code page 932 to UTF-8, cell by cell ----------------------------------

// A character's UTF-8 bytes packed low byte first, its length in the top
// byte (0: no character), so that each costs one four-byte copy.
using Utf8Char = std::uint32_t;

inline std::uint32_t lengthOf(Utf8Char c) { return c >> 24; }

Utf8Char encode(char16_t unit)
{
    const std::uint32_t u = unit;
    if (u < 0x80)
        return 1u << 24 | u;
    if (u < 0x800)
        return 2u << 24 | (0x80 | (u & 0x3F)) << 8 | (0xC0 | (u >> 6));
    return 3u << 24 | (0x80 | (u & 0x3F)) << 16 | (0x80 | ((u >> 6) & 0x3F)) << 8 | (0xE0 | (u >> 12));
}

// The UTF-8 form of every single byte (a lead byte alone and a byte without
// a character give ".") and of every lead and second byte pair that the code
// page has a character for.
struct Utf8Tables {
    std::array<Utf8Char, 256> single{};
    std::array<Utf8Char, 65536> pair{};
    Utf8Tables()
    {
        for (unsigned b = 0; b < 256; ++b) {
            const char c = char(b);
            const std::u16string u = cp932::toUtf16(std::string_view(&c, 1));
            single[b] = encode(u.size() == 1 ? u[0] : u'.');
        }
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!cp932::isLeadByte(std::uint8_t(lead)))
                continue;
            for (unsigned trail = 1; trail < 256; ++trail) {
                const char two[2] = {char(lead), char(trail)};
                const std::u16string u = cp932::toUtf16(std::string_view(two, 2));
                // "." is what the conversion gives a pair it has no character for.
                if (u.size() == 1 && u[0] != u'.')
                    pair[(lead << 8) | trail] = encode(u[0]);
            }
        }
    }
};

// For the dump list's rows, where no cell is 0: what one step of the walk
// gives, a character or the cells of a pair the code page has no character
// for, as up to seven bytes with the length in the top byte. Single bytes
// come first, then one row of 256 for each lead byte, so that the table
// stays small enough to be read at cache speed.
constexpr int kLeadBytes = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

struct StepTables {
    std::array<std::uint32_t, 256> leadRow{}; // where a lead byte's row begins
    std::array<std::uint64_t, 256 * (1 + kLeadBytes)> step{};
    explicit StepTables(const Utf8Tables& t)
    {
        auto widen = [](Utf8Char c) { return std::uint64_t(c & 0xFFFFFF) | std::uint64_t(c >> 24) << 56; };
        for (unsigned b = 0; b < 256; ++b)
            step[b] = widen(t.single[b]);
        std::uint32_t row = 256;
        for (unsigned lead = 0; lead < 256; ++lead) {
            if (!cp932::isLeadByte(std::uint8_t(lead)))
                continue;
            leadRow[lead] = row;
            for (unsigned trail = 1; trail < 256; ++trail) {
                const Utf8Char c = t.pair[(lead << 8) | trail];
                if (c) {
                    step[row + trail] = widen(c);
                } else {
                    const Utf8Char a = t.single[lead], b = t.single[trail];
                    const std::uint64_t first = a >> 24;
                    step[row + trail] = std::uint64_t(a & 0xFFFFFF) | std::uint64_t(b & 0xFFFFFF) << (8 * first) |
                                        (first + (b >> 24)) << 56;
                }
            }
            row += 256;
        }
    }
};

const Utf8Tables& utf8Tables();

const StepTables& stepTables()
{
    static const std::unique_ptr<StepTables> t = std::make_unique<StepTables>(utf8Tables());
    return *t;
}

// Where the walk over eight cells begins its steps, given which of them
// hold lead bytes and whether the first begins one: bits 0-7 the starts,
// bit 8 whether the cell after the eight begins a step.
struct StartTable {
    std::uint16_t next[2][256];
    constexpr StartTable() : next{}
    {
        for (int first = 0; first < 2; ++first)
            for (int leads = 0; leads < 256; ++leads) {
                bool start = first;
                std::uint16_t bits = 0;
                for (int k = 0; k < 8; ++k) {
                    if (start)
                        bits |= std::uint16_t(1 << k);
                    start = !(start && (leads >> k & 1));
                }
                next[first][leads] = std::uint16_t(bits | (start ? 0x100 : 0));
            }
    }
};
constexpr StartTable kStarts;

// The 17 cells of a dump row (none 0) to UTF-8, walked as the view walks
// them. Every cell is one eight-byte copy of what it gives (nothing when it
// is the second half of a step), so the loop has no branch on the bytes;
// out needs seven bytes to spare after the text.
std::size_t lookUpRowCells(const StepTables& t, const std::uint8_t* cell, std::uint64_t (&used)[kCharCells])
{
    unsigned leads = 0;
    for (int i = 0; i < kCharCells; ++i)
        leads |= unsigned(cp932::isLeadByte(cell[i])) << i;
    const std::uint16_t low = kStarts.next[1][leads & 0xFF];
    const std::uint16_t high = kStarts.next[low >> 8][(leads >> 8) & 0xFF];
    unsigned starts = (low & 0xFF) | unsigned(high & 0xFF) << 8 | unsigned(high >> 8) << 16;
    std::size_t length = 0;
    for (int i = 0; i < kCharCells; ++i) {
        const std::uint64_t start = starts >> i & 1;
        const std::uint32_t two = i < kBytesPerRow ? leads >> i & 1 : 0;
        const std::uint32_t next = i < kBytesPerRow ? cell[i + 1] : 0;
        const std::uint32_t at = two ? t.leadRow[cell[i]] + next : cell[i];
        used[i] = t.step[at] & (0 - start);
        length += used[i] >> 56;
    }
    return length;
}

std::size_t convertRowCells(const StepTables& t, const std::uint8_t* cell, char* out)
{
    // Everything is looked up before the first byte is written, so that no
    // write can make the compiler read a cell or the table again.
    std::uint64_t used[kCharCells];
    lookUpRowCells(t, cell, used);
    std::size_t length = 0;
    for (int i = 0; i < kCharCells; ++i) {
        std::memcpy(out + length, &used[i], 8);
        length += used[i] >> 56;
    }
    return length;
}

const Utf8Tables& utf8Tables()
{
    static const std::unique_ptr<Utf8Tables> t = std::make_unique<Utf8Tables>();
    return *t;
}

// Converts n cells walked as the view walks them: a lead byte and the cell
// after it (not 0) are one character; where the code page has none for the
// pair, each of its cells stands alone, so no cell is lost. Counts only when
// out is null; answers the UTF-8 length.
std::size_t convertCells(const Utf8Tables& t, const std::uint8_t* cell, std::size_t n, char* out)
{
    std::size_t length = 0;
    auto put = [&](Utf8Char c) {
        if (out)
            for (std::uint32_t k = 0; k < lengthOf(c); ++k)
                out[length + k] = char(c >> (8 * k));
        length += lengthOf(c);
    };
    for (std::size_t i = 0; i < n;) {
        const std::uint8_t b = cell[i];
        if (b < 0x80) {
            if (out)
                out[length] = char(b);
            ++length;
            ++i;
            continue;
        }
        if (cp932::isLeadByte(b) && i + 1 < n && cell[i + 1] != 0) {
            const Utf8Char c = t.pair[(unsigned(b) << 8) | cell[i + 1]];
            if (c) {
                put(c);
            } else {
                put(t.single[b]);
                put(t.single[cell[i + 1]]);
            }
            i += 2;
            continue;
        }
        put(t.single[b]);
        ++i;
    }
    return length;
}

// ---- the forms ----------------------------------------------------------

constexpr char kDumpColumns[] = "[offset]: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF \r\n";
static_assert(sizeof kDumpColumns - 1 == kDumpLine);

// The dump list's head: "[path]\r\n", the column line and the separator.
std::string dumpHead(const Document& doc)
{
    return "[" + doc.path + "]\r\n" + kDumpColumns + std::string(kDumpCells, '-') + "\r\n";
}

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

// ---- the codes that read their characters themselves -------------------

// The 17 character cells of a UTF-8 or EUC-JP row as UTF-8: each cell's
// byte, or its character, which covers the blank after it when it is wide,
// so that the text keeps the view's columns. At most four bytes a cell.
std::size_t ownCharacterCells(const RowText& row, char* out)
{
    std::size_t length = 0;
    for (int j = kCharCell0; j <= kOverflowCell; ++j) {
        const char32_t c = row.glyphs[std::size_t(j)];
        if (!c) {
            out[length++] = row.cells[std::size_t(j)];
            continue;
        }
        std::uint8_t bytes[4];
        const int n = utf8::encode(c, bytes);
        std::memcpy(out + length, bytes, std::size_t(n));
        length += std::size_t(n);
        if (isWideCharacter(c))
            ++j;
    }
    return length;
}

constexpr std::size_t kOwnDumpRow = kDumpChars + 4 * kCharCells + 2;

// The dump rows of [s, e) in UTF-8 or EUC-JP, written at p; answers their end.
char* writeOwnDumpRows(const Document& doc, std::int32_t s, std::int32_t e, std::int32_t mode, char* p)
{
    const std::int32_t firstRow = rowOf(s);
    const std::int64_t rows = std::int64_t(rowOf(e - 1)) - firstRow + 1;
    bool continued = startCarry(doc, firstRow * kBytesPerRow, mode);
    RowText row;
    TrailMap trail{};
    for (std::int64_t r = 0; r < rows; ++r) {
        buildRow(doc, std::int32_t((firstRow + r) * kBytesPerRow), continued, mode, row, trail);
        std::memcpy(p, row.cells.data() + kDumpShift, kDumpChars);
        p[kDumpColon] = ':';
        p += kDumpChars;
        p += ownCharacterCells(row, p);
        p[0] = '\r';
        p[1] = '\n';
        p += 2;
    }
    return p;
}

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
constexpr SequenceCells kSequenceCells;

// How a byte shows in a character cell: ASCII mode shows 0x20-0x7E, the
// other modes all but control bytes and 0x7F.
struct CellTables {
    char ascii[256];
    char shiftJis[256];
    constexpr CellTables() : ascii{}, shiftJis{}
    {
        for (int b = 0; b < 256; ++b) {
            ascii[b] = b >= 0x20 && b < 0x7F ? char(b) : '.';
            shiftJis[b] = b < 0x20 || b == 0x7F ? '.' : char(b);
        }
    }
};
constexpr CellTables kCells;

// One dump row as buildRow lays it out, written straight from the bytes:
// the hexadecimal half of the line (up to the gap) to `line`, the character
// cells and the overflow cell to `cells`. For ASCII and Shift-JIS; the row must hold data.
void fastDumpRow(const Document& doc, std::int32_t a, bool& continued, bool shiftJis, char* line, std::uint8_t* cells)
{
    const std::uint8_t* bytes = doc.bytes() + a;
    const int n = int(std::min<std::int64_t>(kBytesPerRow, std::int64_t(doc.length) - a));
    writeHex8(line, std::uint32_t(a));
    line[kDumpColon] = ':';
    line[kDumpColon + 1] = ' ';
    const char* show = shiftJis ? kCells.shiftJis : kCells.ascii;
    char* hex = line + kDumpHex;
    // Each copy spills one byte into the next cell, or into the gap.
    for (int i = 0; i < n; ++i) {
        std::memcpy(hex + 3 * i, kSequenceCells.cell[bytes[i]], 4);
        cells[i] = std::uint8_t(show[bytes[i]]);
    }
    for (int i = n; i < kBytesPerRow; ++i) {
        std::memcpy(hex + 3 * i, "   ", 3);
        cells[i] = ' ';
    }
    line[kDumpGap] = ' ';
    if (continued)
        cells[0] = ' ';
    continued = false;
    std::uint8_t overflow = ' ';
    if (shiftJis) {
        // No cell is 0 here, so a lead byte always begins a two-cell step.
        unsigned leads = 0;
        for (int i = 0; i < kBytesPerRow; ++i)
            leads |= unsigned(cp932::isLeadByte(cells[i])) << i;
        const std::uint16_t low = kStarts.next[1][leads & 0xFF];
        const std::uint16_t high = kStarts.next[low >> 8][leads >> 8];
        constexpr int last = kBytesPerRow - 1;
        const bool startsAtLast = high >> (last - 8) & 1;
        if (startsAtLast && std::int64_t(a) + kBytesPerRow < doc.length && (leads >> last & 1)) {
            overflow = bytes[kBytesPerRow];
            continued = true;
        }
    }
    cells[kBytesPerRow] = overflow < 0x20 ? ' ' : overflow;
}

// A run of dump rows written by one thread, with the carry its first row
// starts with.
struct DumpPart {
    std::int32_t firstRow = 0;
    std::int32_t endRow = 0;
    bool carry = false;
};

// Selections of at least this many bytes per part are written in parallel.
constexpr std::size_t kDumpPart = std::size_t(2) << 20;

// The carry a row hands on, when it does not depend on the carry it got:
// only the row's first cell can be blanked by a carry, so when both give
// the same, the rows after it are known whatever came before.
std::optional<bool> settledCarryAfter(const Document& doc, std::int32_t row, bool shiftJis)
{
    char line[64];
    std::uint8_t cells[kCharCells];
    bool fromClear = false, fromCarry = true;
    fastDumpRow(doc, row * kBytesPerRow, fromClear, shiftJis, line, cells);
    fastDumpRow(doc, row * kBytesPerRow, fromCarry, shiftJis, line, cells);
    if (fromClear != fromCarry)
        return std::nullopt;
    return fromClear;
}

// Splits the rows [firstRow, endRow) into up to `parts` runs, each starting
// at a row whose carry is settled; where none is found near a split the
// runs are fewer.
std::vector<DumpPart> splitDumpRows(const Document& doc, std::int32_t firstRow, std::int32_t endRow, bool carry,
                                    bool shiftJis, std::size_t parts)
{
    std::vector<DumpPart> out{{firstRow, endRow, carry}};
    const std::int64_t rows = endRow - firstRow;
    for (std::size_t k = 1; k < parts; ++k) {
        const std::int32_t nominal = std::int32_t(firstRow + rows * std::int64_t(k) / std::int64_t(parts));
        for (std::int32_t r = std::max(nominal, out.back().firstRow + 1); r < endRow && r < nominal + 64; ++r) {
            if (const std::optional<bool> settled = settledCarryAfter(doc, r - 1, shiftJis)) {
                out.back().endRow = r;
                out.push_back({r, endRow, *settled});
                break;
            }
        }
    }
    return out;
}

// The length of a part's text.
std::size_t measureDumpRows(const Document& doc, const DumpPart& part, const StepTables& steps)
{
    char line[64];
    std::uint8_t cells[kCharCells];
    std::uint64_t used[kCharCells];
    bool continued = part.carry;
    std::size_t length = 0;
    for (std::int32_t r = part.firstRow; r < part.endRow; ++r) {
        fastDumpRow(doc, r * kBytesPerRow, continued, true, line, cells);
        length += kDumpChars + lookUpRowCells(steps, cells, used) + 2;
    }
    return length;
}

// Writes a part's rows at p and answers where they end. Each row's cells
// may spill seven bytes past them, which the next row overwrites; the last
// row of a part other than the last is kept from spilling into the next
// part, which another thread is writing.
char* writeDumpRows(const Document& doc, const DumpPart& part, bool shiftJis, char* p, bool lastPart)
{
    const StepTables* steps = shiftJis ? &stepTables() : nullptr;
    bool continued = part.carry;
    std::uint8_t cells[kCharCells];
    for (std::int32_t r = part.firstRow; r < part.endRow; ++r) {
        fastDumpRow(doc, r * kBytesPerRow, continued, shiftJis, p, cells);
        p += kDumpChars;
        if (!shiftJis) {
            std::memcpy(p, cells, kCharCells);
            p += kCharCells;
        } else if (lastPart || r + 1 < part.endRow) {
            // The capacity leaves every row room for three bytes per cell,
            // and the last one seven more for the copies' spill.
            p += convertRowCells(*steps, cells, p);
        } else {
            char text[kCharCells * 8];
            const std::size_t length = convertRowCells(*steps, cells, text);
            std::memcpy(p, text, length);
            p += length;
        }
        p[0] = '\r';
        p[1] = '\n';
        p += 2;
    }
    return p;
}

// The C array's head up to and including the line that opens the array.
std::string sourceArrayHead(const Document& doc, std::int32_t s, std::int32_t e)
{
    char tail[96];
    std::snprintf(tail, sizeof tail, "] %08X-%08X */\r\nunsigned char aData[0x%X] = {\r\n", unsigned(s),
                  unsigned(e - 1), unsigned(e - s));
    return "/* [" + doc.path + tail;
}

// The C array's body and end, without the terminating 0.
std::size_t sourceArrayBodyLength(std::int32_t n)
{
    return kArrayCell * std::size_t(n) + 2 * std::size_t(n / kArrayValuesPerLine) + 6 -
           (n % kArrayValuesPerLine == 0 ? 2 : 0);
}

// " 0xAB," for every byte, padded to eight bytes for one copy each.
struct ArrayCells {
    char cell[256][8];
    constexpr ArrayCells() : cell{}
    {
        for (int b = 0; b < 256; ++b) {
            const char c[8] = {' ', '0', 'x', kHexDigits[b >> 4], kHexDigits[b & 0xF], ',', '\r', '\n'};
            for (int k = 0; k < 8; ++k)
                cell[b][k] = c[k];
        }
    }
};
constexpr ArrayCells kArrayCells;

// Every cell's copy spills two bytes into the next cell or the line end,
// which the writes after it replace.
char* writeSourceArrayBody(char* p, const std::uint8_t* bytes, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + kArrayValuesPerLine <= n; i += kArrayValuesPerLine, p += kArrayLine) {
        for (int k = 0; k < kArrayValuesPerLine; ++k)
            std::memcpy(p + kArrayCell * k, kArrayCells.cell[bytes[i + k]], 8);
        p[0] = '\t';
        p[kArrayLine - 2] = '\r';
        p[kArrayLine - 1] = '\n';
    }
    if (i < n) {
        char* line = p;
        for (; i < n; ++i, p += kArrayCell)
            std::memcpy(p, kArrayCells.cell[bytes[i]], 8);
        line[0] = '\t';
        *p++ = '\r';
        *p++ = '\n';
    }
    std::memcpy(p, "};\r\n", 4);
    return p + 4;
}

// "41 0A FF": 3n - 1 bytes.
char* writeHexSequence(char* p, const std::uint8_t* bytes, std::int32_t n)
{
    for (std::int32_t i = 0; i + 1 < n; ++i, p += 3)
        std::memcpy(p, kSequenceCells.cell[bytes[i]], 4);
    putPair(p, bytes[n - 1]);
    return p + 2;
}

std::size_t stringLength(const std::uint8_t* bytes, std::int32_t n)
{
    const void* zero = std::memchr(bytes, 0, std::size_t(n));
    return zero ? std::size_t(static_cast<const std::uint8_t*>(zero) - bytes) : std::size_t(n);
}

} // namespace

TextBlock stringText(const std::uint8_t* bytes, std::int32_t n)
{
    TextBlock t;
    t.bytes.resize(std::size_t(n) + 1);
    if (n > 0)
        std::memcpy(t.bytes.data(), bytes, std::size_t(n));
    t.bytes[std::size_t(n)] = '\0';
    return t;
}

TextBlock hexSequenceText(const std::uint8_t* bytes, std::int32_t n)
{
    TextBlock t;
    if (n <= 0)
        return t;
    t.bytes.resize(std::size_t(n) * 3);
    writeHexSequence(t.bytes.data(), bytes, n);
    t.bytes.back() = '\0';
    return t;
}

std::size_t hexSequenceLength(std::size_t n) { return n == 0 ? 0 : 3 * n - 1; }

std::size_t writeHexSequenceText(char* out, const std::uint8_t* bytes, std::size_t n)
{
    if (n == 0)
        return 0;
    // The clipboard's limit keeps n far below what a 32-bit count holds.
    return std::size_t(writeHexSequence(out, bytes, std::int32_t(n)) - out);
}

TextBlock dumpListText(const Document& doc, std::int32_t s, std::int32_t e, std::int32_t charCodeMode)
{
    TextBlock t;
    if (e <= s)
        return t;
    if (readsOwnCharacters(charCodeMode)) {
        const std::string head = dumpHead(doc);
        t.bytes.resize(head.size() + std::size_t(rowOf(e - 1) - rowOf(s) + 1) * kOwnDumpRow + 1);
        std::memcpy(t.bytes.data(), head.data(), head.size());
        char* end = writeOwnDumpRows(doc, s, e, charCodeMode, t.bytes.data() + head.size());
        *end = '\0';
        t.bytes.resize(std::size_t(end - t.bytes.data()) + 1);
        t.pathOffset = 1;
        t.pathLength = doc.path.size();
        t.utf8 = true;
        return t;
    }
    const std::int64_t rows = std::int64_t(rowOf(e - 1)) - rowOf(s) + 1;
    t.bytes.reserve(std::size_t(kDumpLine * rows) + doc.path.size() + 161);
    t.bytes = dumpHead(doc);
    t.pathOffset = 1;
    t.pathLength = doc.path.size();
    forEachDumpRow(doc, s, e, charCodeMode, [&](const char* line) { t.bytes.append(line, kDumpLine); });
    t.bytes += '\0';
    return t;
}

TextBlock sourceArrayText(const Document& doc, std::int32_t s, std::int32_t e)
{
    TextBlock t;
    const std::int32_t n = e - s;
    if (n <= 0)
        return t;
    const std::string head = sourceArrayHead(doc, s, e);
    t.bytes.resize(head.size() + sourceArrayBodyLength(n) + 1);
    std::memcpy(t.bytes.data(), head.data(), head.size());
    writeSourceArrayBody(t.bytes.data() + head.size(), doc.bytes() + s, n);
    t.bytes.back() = '\0';
    t.pathOffset = 4;
    t.pathLength = doc.path.size();
    return t;
}

std::string clipboardText(const TextBlock& block)
{
    const std::size_t end = std::min(block.bytes.find('\0'), block.bytes.size());
    if (block.utf8)
        return block.bytes.substr(0, end);
    const Utf8Tables& tables = utf8Tables();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.bytes.data());
    auto convert = [&](std::size_t from, std::size_t to, std::string& out) {
        if (to <= from)
            return;
        const std::size_t at = out.size();
        out.resize(at + convertCells(tables, bytes + from, to - from, nullptr));
        convertCells(tables, bytes + from, to - from, out.data() + at);
    };
    std::string out;
    if (block.pathLength == 0 || block.pathOffset >= end) {
        convert(0, end, out);
        return out;
    }
    convert(0, block.pathOffset, out);
    out.append(block.bytes, block.pathOffset, block.pathLength);
    convert(block.pathOffset + block.pathLength, end, out);
    return out;
}

std::size_t clipboardTextCapacity(const Document& doc, std::int32_t s, std::int32_t e, TextForm form,
                                  std::int32_t charCodeMode)
{
    const std::int32_t n = e - s;
    const std::uint8_t* bytes = doc.bytes() + s;
    const bool own = readsOwnCharacters(charCodeMode);
    switch (form) {
    case TextForm::String:
        return own ? codeTextToUtf8(charCodeMode, bytes, stringLength(bytes, n), nullptr)
                   : convertCells(utf8Tables(), bytes, stringLength(bytes, n), nullptr);
    case TextForm::HexSequence: return 3 * std::size_t(n) - 1;
    case TextForm::SourceArray: return sourceArrayHead(doc, s, e).size() + sourceArrayBodyLength(n);
    case TextForm::DumpList: {
        const std::size_t rows = std::size_t(rowOf(e - 1) - rowOf(s) + 1);
        if (own)
            return dumpHead(doc).size() + rows * kOwnDumpRow;
        // ASCII mode is exact; otherwise each character cell may take up to
        // three bytes.
        const std::size_t cells = charCodeMode == CharCodeAscii ? kCharCells : 3 * kCharCells;
        return dumpHead(doc).size() + rows * (kDumpChars + cells + 2) + (charCodeMode == CharCodeAscii ? 0 : 7);
    }
    }
    return 0;
}

std::size_t writeClipboardText(char* out, const Document& doc, std::int32_t s, std::int32_t e, TextForm form,
                               std::int32_t charCodeMode)
{
    const std::int32_t n = e - s;
    const std::uint8_t* bytes = doc.bytes() + s;
    const bool own = readsOwnCharacters(charCodeMode);
    switch (form) {
    case TextForm::String:
        return own ? codeTextToUtf8(charCodeMode, bytes, stringLength(bytes, n), out)
                   : convertCells(utf8Tables(), bytes, stringLength(bytes, n), out);
    case TextForm::HexSequence: return std::size_t(writeHexSequence(out, bytes, n) - out);
    case TextForm::SourceArray: {
        const std::string head = sourceArrayHead(doc, s, e);
        std::memcpy(out, head.data(), head.size());
        return std::size_t(writeSourceArrayBody(out + head.size(), bytes, n) - out);
    }
    case TextForm::DumpList: {
        const Utf8Tables& tables = utf8Tables();
        const std::string head = dumpHead(doc);
        std::memcpy(out, head.data(), head.size());
        char* p = out + head.size();
        if (own)
            return std::size_t(writeOwnDumpRows(doc, s, e, charCodeMode, p) - out);
        if (charCodeMode == CharCodeUnicode) {
            forEachDumpRow(doc, s, e, charCodeMode, [&](const char* line) {
                std::memcpy(p, line, kDumpChars);
                p += kDumpChars;
                p += convertCells(tables, reinterpret_cast<const std::uint8_t*>(line) + kDumpChars, kCharCells, p);
                p[0] = '\r';
                p[1] = '\n';
                p += 2;
            });
            return std::size_t(p - out);
        }
        const bool shiftJis = charCodeMode == CharCodeShiftJis;
        const std::int32_t firstRow = rowOf(s), endRow = rowOf(e - 1) + 1;
        const std::vector<DumpPart> parts =
            splitDumpRows(doc, firstRow, endRow, startCarry(doc, firstRow * kBytesPerRow, charCodeMode), shiftJis,
                          parallel::partsFor(std::size_t(n), kDumpPart));
        // Where each part's text begins: a row of the ASCII form is always
        // 78 bytes; the Shift-JIS rows are first measured.
        std::vector<std::size_t> at(parts.size() + 1, 0);
        if (shiftJis && parts.size() > 1) {
            const StepTables& steps = stepTables();
            parallel::runParts(parts.size(), [&](std::size_t i) { at[i + 1] = measureDumpRows(doc, parts[i], steps); });
        } else {
            for (std::size_t i = 0; i < parts.size(); ++i)
                at[i + 1] = std::size_t(parts[i].endRow - parts[i].firstRow) * kDumpLine;
        }
        for (std::size_t i = 0; i < parts.size(); ++i)
            at[i + 1] += at[i];
        char* body = out + head.size();
        std::vector<char*> ends(parts.size());
        parallel::runParts(parts.size(), [&](std::size_t i) {
            ends[i] = writeDumpRows(doc, parts[i], shiftJis, body + at[i], i + 1 == parts.size());
        });
        return std::size_t(ends.back() - out);
    }
    }
    return 0;
}

} // namespace kx
