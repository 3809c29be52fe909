/*
 * Lays out a selection as text blocks, with the helpers in export_parts supplying heads and
 * bodies. The array and hexadecimal writers work through raw pointers without checking bounds, so
 * the caller sizes the block first, and the length formulas must change together with the writers.
 * Blocks that embed the document's path record its range, which clipboardText needs to convert the
 * text around it and copy the path untouched.
 */
#include "core/text_export.h"

#include "core/text_export_parts.h"
#include "platform/cp932_cells.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// The four forms as the exact code-page blocks, and a block converted for
// the clipboard: the reference the one-pass writers are held to.

namespace kx {
namespace export_parts {

std::string dumpHead(const Document& doc)
{
    return "[" + doc.path + "]\r\n" + kDumpColumns + std::string(kDumpCells, '-') + "\r\n";
}

std::string sourceArrayHead(const Document& doc, std::int32_t s, std::int32_t e)
{
    // The path stays out of this fixed buffer because its length is not bounded here; the rest
    // takes at most 61 characters.
    char tail[96];
    std::snprintf(tail, sizeof tail, "] %08X-%08X */\r\nunsigned char aData[0x%X] = {\r\n", unsigned(s),
                  unsigned(e - 1), unsigned(e - s));
    return "/* [" + doc.path + tail;
}

// Six bytes a value, CR LF for each full line, then 4 for the closing brace line and 2 for a
// partial line's CR LF, taken off when there is none: 17 values give 102 + 2 + 6 = 110, 16 give 96
// + 2 + 4 = 102.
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

char* writeSourceArrayBody(char* p, const std::uint8_t* bytes, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + kArrayValuesPerLine <= n; i += kArrayValuesPerLine, p += kArrayLine) {
        for (int k = 0; k < kArrayValuesPerLine; ++k)
            std::memcpy(p + kArrayCell * k, kArrayCells.cell[bytes[i + k]], 8);
        // Written after the cells, since the first cell's copy puts a blank here.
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

char* writeHexSequence(char* p, const std::uint8_t* bytes, std::int32_t n)
{
    // Each copy's fourth byte is overwritten by the next value; the last value is copied apart to
    // end at 3n - 1 bytes, so n must be at least 1.
    for (std::int32_t i = 0; i + 1 < n; ++i, p += 3)
        std::memcpy(p, kSequenceCells.cell[bytes[i]], 4);
    std::memcpy(p, kSequenceCells.cell[bytes[n - 1]], 2); // the last without its blank
    return p + 2;
}

} // namespace export_parts

using namespace export_parts;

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

TextBlock dumpListText(const Document& doc, std::int32_t s, std::int32_t e, std::int32_t charCodeMode)
{
    TextBlock t;
    if (e <= s)
        return t;
    // e is exclusive, so the last row is that of e - 1: a selection from 15 to 17 touches two
    // rows.
    const std::int64_t rows = std::int64_t(rowOf(e - 1)) - rowOf(s) + 1;
    // 161 is 4 bytes around the path, 78 for the column line, 78 for the separator line and the
    // final 0.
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
    // Without a 0, find gives npos and the minimum falls back to the full size.
    const std::size_t end = std::min(block.bytes.find('\0'), block.bytes.size());
    const cp932::Utf8Tables& tables = cp932::utf8Tables();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.bytes.data());
    auto convert = [&](std::size_t from, std::size_t to, std::string& out) {
        if (to <= from)
            return;
        const std::size_t at = out.size();
        // This call's count makes the room that the next call, over the same range, fills.
        out.resize(at + cp932::convertCells(tables, bytes + from, to - from, nullptr));
        cp932::convertCells(tables, bytes + from, to - from, out.data() + at);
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

} // namespace kx
