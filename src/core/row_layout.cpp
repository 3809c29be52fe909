#include "core/row_layout.h"
#include "core/ascii_cells.h"
#include "core/char_code_mode.h"

#include "core/char_codes.h"
#include "core/document.h"
#include "core/hex_text.h"
#include "platform/cp932.h"
#include "platform/utf8_char.h"

#include <algorithm>
#include <cstring>

namespace kx {
namespace {

// A character is two bytes when it starts with a lead byte and the byte after
// it is not 0.
int stepLength(std::uint8_t first, std::uint8_t next) { return cp932::isLeadByte(first) && next != 0 ? 2 : 1; }

void decodeShiftJis(const Document& doc, std::int32_t a, bool& continued, RowText& row, TrailMap& trail)
{
    char* cell = row.cells.data() + kCharCell0;
    for (int i = 0; i < kBytesPerRow; ++i) {
        auto b = std::uint8_t(cell[i]);
        if (b < 0x20 || b == 0x7F)
            cell[i] = '.';
    }
    // One walk decides both whether a character starts at the last cell and
    // the trail map; the overflow cell is still a space while walking.
    constexpr int last = kBytesPerRow - 1;
    trail.fill(0);
    bool startsAtLast = false;
    for (int i = 0; i < kBytesPerRow;) {
        if (i == last) {
            startsAtLast = true;
            break;
        }
        int n = stepLength(std::uint8_t(cell[i]), std::uint8_t(cell[i + 1]));
        if (n == 2)
            trail[std::size_t(i + 1)] = 1;
        i += n;
    }
    if (startsAtLast && std::int64_t(a) + kBytesPerRow < doc.length && cp932::isLeadByte(std::uint8_t(cell[last]))) {
        row.cells[kOverflowCell] = char(doc.bytes()[a + kBytesPerRow]);
        continued = true;
    }
}

void decodeUnicode(const Document& doc, std::int32_t a, RowText& row, TrailMap& trail)
{
    for (int i = 0; i < kBytesPerRow; ++i)
        trail[std::size_t(i)] = std::uint8_t(i & 1);
    if (a == doc.length)
        return;
    const int n = int(std::min<std::int64_t>(kBytesPerRow, std::int64_t(doc.length) - a));
    const std::uint8_t* p = doc.bytes() + a;
    char converted[kBytesPerRow];
    int used = 0;
    const int units = (n + 1) / 2;
    for (int u = 0; u < units; ++u) {
        std::uint8_t lo = p[2 * u];
        std::uint8_t hi = 2 * u + 1 < n ? p[2 * u + 1] : 0;
        char16_t unit = char16_t(lo | (hi << 8));
        std::string_view c = unit == 0 ? std::string_view("\0", 1) : cp932::unitToCp932(unit);
        if (used + int(c.size()) > kBytesPerRow)
            break;
        std::memcpy(converted + used, c.data(), c.size());
        used += int(c.size());
    }
    char* cell = row.cells.data() + kCharCell0;
    int out = 0;
    for (int i = 0; i < used && out < kBytesPerRow;) {
        auto b = std::uint8_t(converted[i]);
        std::uint8_t next = i + 1 < used ? std::uint8_t(converted[i + 1]) : 0;
        if (stepLength(b, next) == 2) {
            cell[out] = char(b);
            cell[out + 1] = char(next);
            i += 2;
        } else {
            bool shown = (b >= 0x20 && b <= 0x7E) || (b >= 0xA0 && b <= 0xDF);
            cell[out] = shown ? char(b) : '.';
            cell[out + 1] = ' ';
            i += 1;
        }
        out += 2;
    }
}

// A character that no glyph stands for: the C1 controls of Unicode.
bool drawnAsDot(char32_t c) { return c >= 0x80 && c <= 0x9F; }

// UTF-8 and EUC-JP: each step's first cell shows its character, the cells
// of its further bytes stay blank and point back to it; a step that is no
// character shows "." for each byte. A character that runs past the row is
// shown whole at its start, and the next row blanks the cells it reaches.
// `step` reads one step of the code; a template so that UTF-8's, the hot
// one, is decoded in line.
template <typename Step>
void decodeOwnCharacters(const Document& doc, std::int32_t a, bool carriedIn, bool& continued, std::int32_t mode,
                         RowText& row, TrailMap& trail, Step step)
{
    row.hasGlyphs = true;
    char* cell = row.cells.data() + kCharCell0;
    char32_t* glyph = row.glyphs.data() + kCharCell0;
    std::fill(glyph, glyph + kBytesPerRow + 1, char32_t(0));
    trail.fill(0);
    const std::uint8_t* bytes = doc.bytes();
    const std::int64_t length = doc.length;
    const int n = int(std::min<std::int64_t>(kBytesPerRow, length - a));
    int i = 0;
    if (carriedIn) {
        if (const std::optional<std::int64_t> start = stepReachingInto(mode, bytes, length, a)) {
            const CodeStep s = step(bytes + *start, std::size_t(length - *start));
            const int reach = std::min(int(*start + s.length - a), n);
            if (!s.isCharacter)
                std::memset(cell, '.', std::size_t(std::max(reach, 0)));
            i = std::max(reach, 0);
        }
    }
    // Every cell is a blank already (buildRow), so a character's further
    // cells need no writing.
    const std::uint8_t* p = bytes + a;
    while (i < n) {
        const std::uint8_t b = p[i];
        if (b < 0x80) {
            cell[i] = kAsciiCells.shown[b];
            ++i;
            continue;
        }
        const CodeStep s = step(p + i, std::size_t(length - a - i));
        const int end = std::min(i + s.length, kBytesPerRow);
        if (!s.isCharacter) {
            std::memset(cell + i, '.', std::size_t(std::min(end, n) - i));
        } else {
            if (drawnAsDot(s.ch))
                cell[i] = '.';
            else
                glyph[i] = s.ch;
            for (int k = i + 1; k < end; ++k)
                trail[std::size_t(k)] = std::uint8_t(k - i);
        }
        if (i + s.length > kBytesPerRow)
            continued = true;
        i += s.length;
    }
}

} // namespace

CaretAddress caretAddressText(const Document& doc, std::int32_t p, bool showMemoryAddress)
{
    CaretAddress out{};
    if (showMemoryAddress && doc.sectionMap.exists()) {
        out.kind = AddressKind::MemoryAddress;
        if (auto a = doc.sectionMap.offsetToAddress(std::uint32_t(p)))
            writeHex8(out.text.data(), *a);
        else
            out.text.fill('?');
        return out;
    }
    out.kind = AddressKind::FileOffset;
    writeHex8(out.text.data(), std::uint32_t(p));
    return out;
}

RowText headerText(const CaretAddress& address)
{
    RowText row;
    std::memcpy(row.cells.data(), kHeaderTemplate, kLineCells);
    std::memcpy(row.cells.data() + 1, address.text.data(), address.text.size());
    return row;
}

bool startCarry(const Document& doc, std::int32_t a, std::int32_t charCodeMode)
{
    if (a < kBytesPerRow)
        return false;
    if (charCodeMode == CharCodeUtf8)
        return a < doc.length && stepReachingInto(charCodeMode, doc.bytes(), doc.length, a).has_value();
    if (charCodeMode == CharCodeEucJp) {
        // As for Shift-JIS, the walk starts at the row above as if a
        // character began there.
        std::int64_t p = std::int64_t(a) - kBytesPerRow;
        while (p < a)
            p += p < doc.length ? stepLengthIn(charCodeMode, doc.bytes() + p, std::size_t(doc.length - p)) : 1;
        return p > a;
    }
    if (charCodeMode != CharCodeShiftJis)
        return false;
    auto byteAt = [&](std::int64_t i) -> std::uint8_t { return i < doc.length ? doc.bytes()[i] : 0; };
    std::int64_t p = std::int64_t(a) - kBytesPerRow;
    while (p < a)
        p += stepLength(byteAt(p), byteAt(p + 1));
    return p > a;
}

void buildRow(const Document& doc, std::int32_t a, bool& continued, std::int32_t charCodeMode, RowText& row,
              TrailMap& trail)
{
    row.cells.fill(' ');
    row.hasGlyphs = false;
    if (a > doc.length)
        return;
    const bool carriedIn = continued;
    writeHex8(row.cells.data() + 1, std::uint32_t(a));
    const std::uint8_t* bytes = doc.bytes();
    const std::int64_t avail = std::int64_t(doc.length) - a;
    if (readsOwnCharacters(charCodeMode)) {
        // The character cells come from the walk alone.
        for (int i = 0; i < kBytesPerRow && i < avail; ++i)
            writeHex2(row.cells.data() + hexCellColumn(i), bytes[a + i]);
        continued = false;
        if (charCodeMode == CharCodeUtf8)
            decodeOwnCharacters(doc, a, carriedIn, continued, charCodeMode, row, trail,
                                [](const std::uint8_t* p, std::size_t n) {
                                    const utf8::Decoded d = utf8::decode(p, n);
                                    return d.length ? CodeStep{d.ch, d.length, true} : CodeStep{};
                                });
        else
            decodeOwnCharacters(doc, a, carriedIn, continued, charCodeMode, row, trail,
                                [](const std::uint8_t* p, std::size_t n) { return readStep(CharCodeEucJp, p, n); });
        return;
    }
    for (int i = 0; i < kBytesPerRow && i < avail; ++i) {
        std::uint8_t b = bytes[a + i];
        writeHex2(row.cells.data() + hexCellColumn(i), b);
        row.cells[std::size_t(charCellColumn(i))] = (i == 0 && continued) ? ' ' : char(b);
    }
    continued = false;
    switch (charCodeMode) {
    case CharCodeShiftJis: decodeShiftJis(doc, a, continued, row, trail); break;
    case CharCodeUnicode: decodeUnicode(doc, a, row, trail); break;
    default:
        for (int i = 0; i < kBytesPerRow; ++i) {
            char& cell = row.cells[std::size_t(charCellColumn(i))];
            cell = kAsciiCells.shown[std::uint8_t(cell)];
        }
        trail.fill(0);
        break;
    }
}

} // namespace kx
