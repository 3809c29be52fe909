/*
 * Turns code page 932 cells into UTF-8 by two routes that share one set of characters. Utf8Tables
 * asks toUtf16 for the single bytes and pairs, and StepTables is built from it with the fallback
 * for a pair without a character already worked in. Dump rows go through StepTables without
 * branching on the bytes; convertCells walks n cells through Utf8Tables and decides at each step.
 */
#include "platform/cp932_cells.h"

#include "platform/cp932.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace kx::cp932 {
namespace {

// Takes one UTF-16 unit and joins no surrogates, so callers pass only one-unit results. U+3042
// becomes 0x038281E3: length 3, then E3 81 82 from the low byte up.
Utf8Char encode(char16_t unit)
{
    const std::uint32_t u = unit;
    if (u < 0x80)
        return 1u << 24 | u;
    if (u < 0x800)
        return 2u << 24 | (0x80 | (u & 0x3F)) << 8 | (0xC0 | (u >> 6));
    return 3u << 24 | (0x80 | (u & 0x3F)) << 16 | (0x80 | ((u >> 6) & 0x3F)) << 8 | (0xE0 | (u >> 12));
}

} // namespace

Utf8Tables::Utf8Tables()
{
    for (unsigned b = 0; b < 256; ++b) {
        const char c = char(b);
        const std::u16string u = toUtf16(std::string_view(&c, 1));
        single[b] = encode(u.size() == 1 ? u[0] : u'.');
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLeadByte(std::uint8_t(lead)))
            continue;
        for (unsigned trail = 1; trail < 256; ++trail) {
            const char two[2] = {char(lead), char(trail)};
            const std::u16string u = toUtf16(std::string_view(two, 2));
            // "." is what the conversion gives a pair it has no character for.
            if (u.size() == 1 && u[0] != u'.')
                pair[(lead << 8) | trail] = encode(u[0]);
        }
    }
}

StepTables::StepTables(const Utf8Tables& t)
{
    auto widen = [](Utf8Char c) { return std::uint64_t(c & 0xFFFFFF) | std::uint64_t(c >> 24) << 56; };
    for (unsigned b = 0; b < 256; ++b)
        step[b] = widen(t.single[b]);
    // Rows follow the 256 single bytes. Column 0 of a row stays 0, which would give no text at
    // all, hence the rule that no cell is 0.
    std::uint32_t row = 256;
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (!isLeadByte(std::uint8_t(lead)))
            continue;
        leadRow[lead] = row;
        for (unsigned trail = 1; trail < 256; ++trail) {
            const Utf8Char c = t.pair[(lead << 8) | trail];
            if (c) {
                step[row + trail] = widen(c);
            } else {
                // The second cell's text goes right above the first's: with lengths 1 and 1 it
                // starts at bit 8 and the length is 2. Even three bytes each leave the top byte
                // free.
                const Utf8Char a = t.single[lead], b = t.single[trail];
                const std::uint64_t first = a >> 24;
                step[row + trail] = std::uint64_t(a & 0xFFFFFF) | std::uint64_t(b & 0xFFFFFF) << (8 * first) |
                                    (first + (b >> 24)) << 56;
            }
        }
        row += 256;
    }
}

const Utf8Tables& utf8Tables()
{
    static const std::unique_ptr<Utf8Tables> t = std::make_unique<Utf8Tables>();
    return *t;
}

const StepTables& stepTables()
{
    static const std::unique_ptr<StepTables> t = std::make_unique<StepTables>(utf8Tables());
    return *t;
}

std::size_t lookUpRowCells(const StepTables& t, const std::uint8_t* cell, std::uint64_t (&used)[kRowCells])
{
    unsigned leads = 0;
    for (int i = 0; i < kRowCells; ++i)
        leads |= unsigned(isLeadByte(cell[i])) << i;
    // A row begins a step, hence index 1, and bit 8 carries the state into the next eight cells.
    // If the first eight are all lead bytes, low is 0x155: cells 0, 2, 4, 6 and 8 begin steps.
    const std::uint16_t low = kStepStarts.next[1][leads & 0xFF];
    const std::uint16_t high = kStepStarts.next[low >> 8][(leads >> 8) & 0xFF];
    unsigned starts = (low & 0xFF) | unsigned(high & 0xFF) << 8 | unsigned(high >> 8) << 16;
    std::size_t length = 0;
    for (int i = 0; i < kRowCells; ++i) {
        const std::uint64_t start = starts >> i & 1;
        // The last cell has no neighbour to read, so a lead byte there is looked up alone.
        const std::uint32_t two = i < kRowCells - 1 ? leads >> i & 1 : 0;
        const std::uint32_t next = i < kRowCells - 1 ? cell[i + 1] : 0;
        const std::uint32_t at = two ? t.leadRow[cell[i]] + next : cell[i];
        // The mask is all ones or zero, so the second half of a step gives no bytes and length 0.
        used[i] = t.step[at] & (0 - start);
        length += used[i] >> 56;
    }
    return length;
}

std::size_t convertRowCells(const StepTables& t, const std::uint8_t* cell, char* out)
{
    // Everything is looked up before the first byte is written, so that no
    // write can make the compiler read a cell or the table again.
    std::uint64_t used[kRowCells];
    lookUpRowCells(t, cell, used);
    std::size_t length = 0;
    for (int i = 0; i < kRowCells; ++i) {
        std::memcpy(out + length, &used[i], 8);
        length += used[i] >> 56;
    }
    return length;
}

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
        if (isLeadByte(b) && i + 1 < n && cell[i + 1] != 0) {
            const Utf8Char c = t.pair[(unsigned(b) << 8) | cell[i + 1]];
            if (c) {
                put(c);
            } else {
                put(t.single[b]);
                put(t.single[cell[i + 1]]);
            }
            // Both cells are used up even without a character, so the second cannot begin a pair
            // of its own.
            i += 2;
            continue;
        }
        put(t.single[b]);
        ++i;
    }
    return length;
}

} // namespace kx::cp932
