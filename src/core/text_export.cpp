#include "core/text_export.h"

#include "core/document.h"
#include "core/hex_text.h"
#include "platform/cp932.h"
#include "core/row_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kx {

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
    char* out = t.bytes.data();
    for (std::int32_t i = 0; i < n; ++i, out += 3) {
        writeHex2(out, bytes[i]);
        out[2] = ' ';
    }
    t.bytes.back() = '\0';
    return t;
}

TextBlock dumpListText(const Document& doc, std::int32_t s, std::int32_t e, std::int32_t charCodeMode)
{
    TextBlock t;
    if (e <= s)
        return t;
    const std::int32_t firstRow = s / 16;
    const std::int64_t rows = std::int64_t(e - 1) / 16 - firstRow + 1;
    static constexpr char kColumns[] =
        "[offset]: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF \r\n";
    static_assert(sizeof kColumns - 1 == 78);
    t.bytes.reserve(std::size_t(78 * rows) + doc.path.size() + 161);
    t.bytes += '[';
    t.pathOffset = t.bytes.size();
    t.pathLength = doc.path.size();
    t.bytes += doc.path;
    t.bytes += "]\r\n";
    t.bytes += kColumns;
    t.bytes.append(76, '-');
    t.bytes += "\r\n";

    bool continued = startCarry(doc, firstRow * 16, charCodeMode);
    RowText row;
    TrailMap trail{};
    char line[78];
    for (std::int64_t r = 0; r < rows; ++r) {
        buildRow(doc, std::int32_t((firstRow + r) * 16), continued, charCodeMode, row, trail);
        std::memcpy(line, row.cells.data() + 1, 76);
        line[8] = ':';
        if (std::uint8_t(line[75]) < 0x20)
            line[75] = ' ';
        line[76] = '\r';
        line[77] = '\n';
        t.bytes.append(line, 78);
    }
    t.bytes += '\0';
    return t;
}

TextBlock sourceArrayText(const Document& doc, std::int32_t s, std::int32_t e)
{
    TextBlock t;
    const std::int32_t n = e - s;
    if (n <= 0)
        return t;
    char tail[96];
    std::snprintf(tail, sizeof tail, "] %08X-%08X */\r\nunsigned char aData[0x%X] = {\r\n", unsigned(s),
                  unsigned(e - 1), unsigned(n));
    const std::size_t header = 4 + doc.path.size() + std::strlen(tail);
    const std::size_t size =
        header + 6 * std::size_t(n) + 2 * std::size_t(n / 16) + 7 - (n % 16 == 0 ? 2 : 0);
    t.bytes.reserve(size);
    t.bytes += "/* [";
    t.pathOffset = t.bytes.size();
    t.pathLength = doc.path.size();
    t.bytes += doc.path;
    t.bytes += tail;
    const std::uint8_t* bytes = doc.bytes() + s;
    char cell[6] = {' ', '0', 'x', '0', '0', ','};
    for (std::int32_t i = 0; i < n; ++i) {
        cell[0] = i % 16 == 0 ? '\t' : ' ';
        writeHex2(cell + 3, bytes[i]);
        t.bytes.append(cell, 6);
        if (i % 16 == 15)
            t.bytes += "\r\n";
    }
    if (n % 16 != 0)
        t.bytes += "\r\n";
    t.bytes += "};\r\n";
    t.bytes += '\0';
    return t;
}

std::string clipboardText(const TextBlock& block)
{
    const std::string_view all(block.bytes);
    const std::string_view text = all.substr(0, std::min(all.find('\0'), all.size()));
    if (block.pathLength == 0 || block.pathOffset >= text.size())
        return cp932::toUtf8(text);
    std::string out = cp932::toUtf8(text.substr(0, block.pathOffset));
    out.append(text.substr(block.pathOffset, block.pathLength));
    out += cp932::toUtf8(text.substr(block.pathOffset + block.pathLength));
    return out;
}

} // namespace kx
