#include "core/text_export.h"

#include "core/document.h"
#include "core/hex_text.h"
#include "platform/cp932.h"
#include "view/row_layout.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kx {
namespace {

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

struct Utf8Char {
    std::uint8_t length = 0; // 0: no character
    char bytes[3] = {};
};

Utf8Char encode(char16_t unit)
{
    Utf8Char c;
    const unsigned u = unit;
    if (u < 0x80) {
        c.length = 1;
        c.bytes[0] = char(u);
    } else if (u < 0x800) {
        c.length = 2;
        c.bytes[0] = char(0xC0 | (u >> 6));
        c.bytes[1] = char(0x80 | (u & 0x3F));
    } else {
        c.length = 3;
        c.bytes[0] = char(0xE0 | (u >> 12));
        c.bytes[1] = char(0x80 | ((u >> 6) & 0x3F));
        c.bytes[2] = char(0x80 | (u & 0x3F));
    }
    return c;
}

// The UTF-8 form of every single byte (a lead byte alone and a byte without
// a character give ".") and of every lead and second byte pair that the code
// page has a character for.
struct Utf8Tables {
    std::array<Utf8Char, 256> single;
    std::array<Utf8Char, 65536> pair;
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
    auto put = [&](const Utf8Char& c) {
        if (out)
            std::memcpy(out + length, c.bytes, c.length);
        length += c.length;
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
            const Utf8Char& c = t.pair[(unsigned(b) << 8) | cell[i + 1]];
            if (c.length) {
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

constexpr char kDumpColumns[] =
    "[offset]: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF \r\n";
static_assert(sizeof kDumpColumns - 1 == 78);

// The dump list's head: "[path]\r\n", the column line and the separator.
std::string dumpHead(const Document& doc)
{
    std::string head = "[" + doc.path + "]\r\n" + kDumpColumns + std::string(76, '-') + "\r\n";
    return head;
}

// Walks the dump list's rows for [s, e), handing each 78-character line
// (CR LF included) to `line`.
template <typename Line>
void forEachDumpRow(const Document& doc, std::int32_t s, std::int32_t e, std::int32_t charCodeMode, Line&& line)
{
    const std::int32_t firstRow = s / 16;
    const std::int64_t rows = std::int64_t(e - 1) / 16 - firstRow + 1;
    bool continued = startCarry(doc, firstRow * 16, charCodeMode);
    RowText row;
    TrailMap trail{};
    char text[78];
    for (std::int64_t r = 0; r < rows; ++r) {
        buildRow(doc, std::int32_t((firstRow + r) * 16), continued, charCodeMode, row, trail);
        std::memcpy(text, row.cells.data() + 1, 76);
        text[8] = ':';
        if (std::uint8_t(text[75]) < 0x20)
            text[75] = ' ';
        text[76] = '\r';
        text[77] = '\n';
        line(text);
    }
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
    return 6 * std::size_t(n) + 2 * std::size_t(n / 16) + 6 - (n % 16 == 0 ? 2 : 0);
}

char* writeSourceArrayBody(char* p, const std::uint8_t* bytes, std::int32_t n)
{
    auto cell = [](char* q, char prefix, std::uint8_t b) {
        q[0] = prefix;
        q[1] = '0';
        q[2] = 'x';
        putPair(q + 3, b);
        q[5] = ',';
    };
    std::int32_t i = 0;
    for (; i + 16 <= n; i += 16, p += 98) {
        cell(p, '\t', bytes[i]);
        for (int k = 1; k < 16; ++k)
            cell(p + 6 * k, ' ', bytes[i + k]);
        p[96] = '\r';
        p[97] = '\n';
    }
    if (i < n) {
        cell(p, '\t', bytes[i]);
        p += 6;
        for (++i; i < n; ++i, p += 6)
            cell(p, ' ', bytes[i]);
        *p++ = '\r';
        *p++ = '\n';
    }
    std::memcpy(p, "};\r\n", 4);
    return p + 4;
}

// "41 0A FF": 3n - 1 bytes.
char* writeHexSequence(char* p, const std::uint8_t* bytes, std::int32_t n)
{
    for (std::int32_t i = 0; i + 1 < n; ++i, p += 3) {
        putPair(p, bytes[i]);
        p[2] = ' ';
    }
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

TextBlock dumpListText(const Document& doc, std::int32_t s, std::int32_t e, std::int32_t charCodeMode)
{
    TextBlock t;
    if (e <= s)
        return t;
    const std::int64_t rows = std::int64_t(e - 1) / 16 - s / 16 + 1;
    t.bytes.reserve(std::size_t(78 * rows) + doc.path.size() + 161);
    t.bytes = dumpHead(doc);
    t.pathOffset = 1;
    t.pathLength = doc.path.size();
    forEachDumpRow(doc, s, e, charCodeMode, [&](const char* line) { t.bytes.append(line, 78); });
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
    const Utf8Tables& tables = utf8Tables();
    const std::size_t end = std::min(block.bytes.find('\0'), block.bytes.size());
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

std::size_t clipboardTextLength(const Document& doc, std::int32_t s, std::int32_t e, TextForm form,
                                std::int32_t charCodeMode)
{
    const std::int32_t n = e - s;
    const std::uint8_t* bytes = doc.bytes() + s;
    switch (form) {
    case TextForm::String:
        return convertCells(utf8Tables(), bytes, stringLength(bytes, n), nullptr);
    case TextForm::HexSequence:
        return 3 * std::size_t(n) - 1;
    case TextForm::SourceArray:
        return sourceArrayHead(doc, s, e).size() + sourceArrayBodyLength(n);
    case TextForm::DumpList: {
        const Utf8Tables& tables = utf8Tables();
        std::size_t length = dumpHead(doc).size();
        forEachDumpRow(doc, s, e, charCodeMode, [&](const char* line) {
            length += 59 + convertCells(tables, reinterpret_cast<const std::uint8_t*>(line) + 59, 17, nullptr) + 2;
        });
        return length;
    }
    }
    return 0;
}

void writeClipboardText(char* out, const Document& doc, std::int32_t s, std::int32_t e, TextForm form,
                        std::int32_t charCodeMode)
{
    const std::int32_t n = e - s;
    const std::uint8_t* bytes = doc.bytes() + s;
    switch (form) {
    case TextForm::String:
        convertCells(utf8Tables(), bytes, stringLength(bytes, n), out);
        return;
    case TextForm::HexSequence:
        writeHexSequence(out, bytes, n);
        return;
    case TextForm::SourceArray: {
        const std::string head = sourceArrayHead(doc, s, e);
        std::memcpy(out, head.data(), head.size());
        writeSourceArrayBody(out + head.size(), bytes, n);
        return;
    }
    case TextForm::DumpList: {
        const Utf8Tables& tables = utf8Tables();
        const std::string head = dumpHead(doc);
        std::memcpy(out, head.data(), head.size());
        char* p = out + head.size();
        forEachDumpRow(doc, s, e, charCodeMode, [&](const char* line) {
            std::memcpy(p, line, 59);
            p += 59;
            p += convertCells(tables, reinterpret_cast<const std::uint8_t*>(line) + 59, 17, p);
            p[0] = '\r';
            p[1] = '\n';
            p += 2;
        });
        return;
    }
    }
}

} // namespace kx
