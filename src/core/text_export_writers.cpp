#include "core/text_export.h"

#include "core/ascii_cells.h"
#include "core/char_code_mode.h"
#include "core/char_codes.h"
#include "core/text_export_parts.h"
#include "platform/cp932.h"
#include "platform/cp932_cells.h"
#include "platform/east_asian_width.h"
#include "platform/parallel.h"
#include "platform/utf8_char.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

// The one-pass writers of the clipboard's text: each form written straight
// from the bytes into room measured first, the dump list's rows in parallel
// parts when the selection is large.

namespace kx {
namespace {

using namespace export_parts;
using cp932::StepTables;

static_assert(cp932::kRowCells == kCharCells);

// How a byte shows in a Shift-JIS character cell: all but control bytes
// and 0x7F (ASCII mode shows 0x20-0x7E, kAsciiCells).
struct ShiftJisCells {
    char shown[256];
    constexpr ShiftJisCells() : shown{}
    {
        for (int b = 0; b < 256; ++b)
            shown[b] = b < 0x20 || b == 0x7F ? '.' : char(b);
    }
};
constexpr ShiftJisCells kShiftJisCells;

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
    const char* show = shiftJis ? kShiftJisCells.shown : kAsciiCells.shown;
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
        const std::uint16_t low = cp932::kStepStarts.next[1][leads & 0xFF];
        const std::uint16_t high = cp932::kStepStarts.next[low >> 8][leads >> 8];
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
        length += kDumpChars + cp932::lookUpRowCells(steps, cells, used) + 2;
    }
    return length;
}

// Writes a part's rows at p and answers where they end. Each row's cells
// may spill seven bytes past them, which the next row overwrites; the last
// row of a part other than the last is kept from spilling into the next
// part, which another thread is writing.
char* writeDumpRows(const Document& doc, const DumpPart& part, bool shiftJis, char* p, bool lastPart)
{
    const StepTables* steps = shiftJis ? &cp932::stepTables() : nullptr;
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
            p += cp932::convertRowCells(*steps, cells, p);
        } else {
            char text[kCharCells * 8];
            const std::size_t length = cp932::convertRowCells(*steps, cells, text);
            std::memcpy(p, text, length);
            p += length;
        }
        p[0] = '\r';
        p[1] = '\n';
        p += 2;
    }
    return p;
}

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

std::size_t stringLength(const std::uint8_t* bytes, std::int32_t n)
{
    const void* zero = std::memchr(bytes, 0, std::size_t(n));
    return zero ? std::size_t(static_cast<const std::uint8_t*>(zero) - bytes) : std::size_t(n);
}

// The string form up to the selection's first 0, read in the mode's code;
// with out = nullptr only its length is counted.
std::size_t writeStringText(char* out, const std::uint8_t* bytes, std::int32_t n, std::int32_t charCodeMode)
{
    const std::size_t length = stringLength(bytes, n);
    return readsOwnCharacters(charCodeMode) ? codeTextToUtf8(charCodeMode, bytes, length, out)
                                            : cp932::convertCells(cp932::utf8Tables(), bytes, length, out);
}

} // namespace

std::size_t hexSequenceLength(std::size_t n) { return n == 0 ? 0 : 3 * n - 1; }

std::size_t writeHexSequenceText(char* out, const std::uint8_t* bytes, std::size_t n)
{
    if (n == 0)
        return 0;
    // The clipboard's limit keeps n far below what a 32-bit count holds.
    return std::size_t(writeHexSequence(out, bytes, std::int32_t(n)) - out);
}

std::size_t clipboardTextCapacity(const Document& doc, std::int32_t s, std::int32_t e, TextForm form,
                                  std::int32_t charCodeMode)
{
    const std::int32_t n = e - s;
    const std::uint8_t* bytes = doc.bytes() + s;
    const bool own = readsOwnCharacters(charCodeMode);
    switch (form) {
    case TextForm::String: return writeStringText(nullptr, bytes, n, charCodeMode);
    case TextForm::HexSequence: return hexSequenceLength(std::size_t(n));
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
    case TextForm::String: return writeStringText(out, bytes, n, charCodeMode);
    case TextForm::HexSequence: return writeHexSequenceText(out, bytes, std::size_t(n));
    case TextForm::SourceArray: {
        const std::string head = sourceArrayHead(doc, s, e);
        std::memcpy(out, head.data(), head.size());
        return std::size_t(writeSourceArrayBody(out + head.size(), bytes, n) - out);
    }
    case TextForm::DumpList: {
        const cp932::Utf8Tables& tables = cp932::utf8Tables();
        const std::string head = dumpHead(doc);
        std::memcpy(out, head.data(), head.size());
        char* p = out + head.size();
        if (own)
            return std::size_t(writeOwnDumpRows(doc, s, e, charCodeMode, p) - out);
        if (charCodeMode == CharCodeUnicode) {
            forEachDumpRow(doc, s, e, charCodeMode, [&](const char* line) {
                std::memcpy(p, line, kDumpChars);
                p += kDumpChars;
                p += cp932::convertCells(tables, reinterpret_cast<const std::uint8_t*>(line) + kDumpChars, kCharCells,
                                         p);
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
            const StepTables& steps = cp932::stepTables();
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
