/*
 * Converts text between CP932, UTF-16 and UTF-8, with UTF-16 as the middle step between the other
 * two. The first conversion that needs a CP932 mapping builds the tables for both directions
 * through iconv; later ones only read them. A 0 in a table means no mapping, which encodeUnit
 * reports to its caller and the text conversions turn into ".".
 */
#include "platform/cp932.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <mutex>

namespace kx::cp932 {
namespace {

// iconv is asked once per code unit and the answers are kept, so that later
// conversions are table lookups and never depend on iconv's state handling.
struct Tables {
    // For each UTF-16 unit: length 0 (no mapping), 1 or 2, then the bytes.
    std::array<std::array<char, 3>, 65536> fromUnit{};
    // For each byte pair lead<<8|trail, and each single byte at index b:
    // the UTF-16 unit, or 0 when there is none.
    std::array<char16_t, 65536> fromPair{};
    std::array<char16_t, 256> fromSingle{};

    Tables()
    {
        // The byte order is named so that iconv neither writes nor expects a byte order mark; each
        // unit is then exactly two bytes, low byte first.
        iconv_t toCp = iconv_open("CP932", "UTF-16LE");
        iconv_t fromCp = iconv_open("UTF-16LE", "CP932");
        for (unsigned u = 0; u < 65536; ++u) {
            fromUnit[u] = {0, 0, 0};
            // Half of a surrogate pair is no character by itself; its length stays 0, so
            // encodeUnit answers nothing for it.
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            char in[2] = {char(u & 0xFF), char(u >> 8)};
            char out[4];
            char* ip = in;
            char* op = out;
            size_t il = 2, ol = sizeof out;
            // A call with null buffers puts the converter back in its initial state, so one unit's
            // failure cannot affect the next.
            iconv(toCp, nullptr, nullptr, nullptr, nullptr);
            if (toCp != iconv_t(-1) && iconv(toCp, &ip, &il, &op, &ol) != size_t(-1)) {
                size_t n = sizeof out - ol;
                // U+3042 comes back as 0x82 0xA0 and is kept as {2, 0x82, 0xA0}; a result of
                // another length counts as no mapping.
                if (n == 1 || n == 2) {
                    fromUnit[u][0] = char(n);
                    fromUnit[u][1] = out[0];
                    fromUnit[u][2] = n == 2 ? out[1] : 0;
                }
            }
        }
        auto decode = [&](const char* bytes, size_t len) -> char16_t {
            if (fromCp == iconv_t(-1))
                return 0;
            char in[2] = {bytes[0], len > 1 ? bytes[1] : char(0)};
            char out[8];
            char* ip = in;
            char* op = out;
            size_t il = len, ol = sizeof out;
            iconv(fromCp, nullptr, nullptr, nullptr, nullptr);
            // All input must be used up and exactly one UTF-16 unit produced. A pair that iconv
            // reads as two separate characters gives four bytes and is refused, so each entry fits
            // one char16_t.
            if (iconv(fromCp, &ip, &il, &op, &ol) == size_t(-1) || il != 0 || sizeof out - ol != 2)
                return 0;
            return char16_t(std::uint8_t(out[0]) | (std::uint8_t(out[1]) << 8));
        };
        for (unsigned b = 0; b < 256; ++b) {
            char c = char(b);
            // A lead byte means nothing alone; the 0 makes toUtf16 show one without a partner as
            // ".".
            fromSingle[b] = isLeadByte(std::uint8_t(b)) ? 0 : decode(&c, 1);
        }
        fromSingle[0] = 0;
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            // Skips 0xA0 to 0xDF, which lie between the two lead byte ranges and are looked up as
            // single bytes.
            if (!isLeadByte(std::uint8_t(lead)))
                continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                char pair[2] = {char(lead), char(trail)};
                fromPair[(lead << 8) | trail] = decode(pair, 2);
            }
        }
        if (toCp != iconv_t(-1))
            iconv_close(toCp);
        if (fromCp != iconv_t(-1))
            iconv_close(fromCp);
    }
};

const Tables& tables()
{
    // Built on first use; the language makes other threads that arrive meanwhile wait for the
    // finished tables, which are not changed afterwards.
    static const std::unique_ptr<Tables> t = std::make_unique<Tables>();
    return *t;
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

std::optional<std::string_view> encodeUnit(char16_t unit)
{
    const auto& e = tables().fromUnit[unit];
    if (e[0] == 0)
        return std::nullopt;
    // The view points into the shared table, so callers may keep it after the call without copying
    // the bytes.
    return std::string_view(&e[1], std::size_t(e[0]));
}

std::string_view unitToCp932(char16_t unit) { return encodeUnit(unit).value_or(std::string_view(&kDefaultChar, 1)); }

std::u16string toUtf16(std::string_view bytes)
{
    const Tables& t = tables();
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = std::uint8_t(bytes[i]);
        if (b == 0) {
            out.push_back(0);
            continue;
        }
        // A lead byte before a NUL does not swallow it: 0x82 0x00 becomes "." and then a zero
        // unit. With any other next byte both are consumed, even when the pair has no mapping and
        // yields a single ".".
        if (isLeadByte(b) && i + 1 < bytes.size() && bytes[i + 1] != 0) {
            auto trail = std::uint8_t(bytes[i + 1]);
            char16_t u = t.fromPair[(unsigned(b) << 8) | trail];
            out.push_back(u ? u : u'.');
            ++i;
            continue;
        }
        char16_t u = t.fromSingle[b];
        out.push_back(u ? u : u'.');
    }
    return out;
}

std::string fromUtf16(std::u16string_view units)
{
    std::string out;
    // No unit takes more than two bytes, so the string never has to grow again.
    out.reserve(units.size() * 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        // Both halves are consumed for one "."; an unpaired half goes on to unitToCp932 and
        // becomes "." there.
        if (isHighSurrogate(u) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            // A character beyond the basic plane: CP932 has none of them.
            out.push_back(kDefaultChar);
            ++i;
            continue;
        }
        if (u == 0) {
            out.push_back('\0');
            continue;
        }
        out.append(unitToCp932(u));
    }
    return out;
}

std::string toUtf8(std::string_view cp932Bytes)
{
    std::u16string units = toUtf16(cp932Bytes);
    std::string out;
    out.reserve(units.size() * 3);
    // Three bytes are enough for each unit: the tables hold only characters that fit one UTF-16
    // unit, so no surrogate pairs occur here. U+3042 becomes 0xE3 0x81 0x82.
    for (char16_t u : units) {
        unsigned c = u;
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {

// Shared by both UTF-8 readers, which differ only in the unit they want in place of malformed
// input.
std::u16string decodeUtf8(std::string_view utf8, char16_t bad)
{
    std::u16string units;
    units.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = std::uint8_t(utf8[i]);
        unsigned c;
        std::size_t n;
        if (b < 0x80) {
            c = b;
            n = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            n = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            n = 4;
        } else {
            units.push_back(bad);
            ++i;
            continue;
        }
        if (i + n > utf8.size()) {
            units.push_back(bad);
            break;
        }
        bool ok = true;
        for (std::size_t k = 1; k < n; ++k) {
            auto cb = std::uint8_t(utf8[i + k]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            units.push_back(bad);
            // Only the lead byte is given up and reading resumes at the next one, so 0xE3 followed
            // by "AB" gives the bad unit, then "A" and "B".
            ++i;
            continue;
        }
        i += n;
        if (c >= 0x10000) {
            // Taking off 0x10000 leaves the 20 bits that a surrogate pair shares out: U+1F600
            // leaves 0xF600, which gives 0xD83D and 0xDE00.
            c -= 0x10000;
            units.push_back(char16_t(0xD800 | (c >> 10)));
            units.push_back(char16_t(0xDC00 | (c & 0x3FF)));
        } else {
            units.push_back(char16_t(c));
        }
    }
    return units;
}

} // namespace

std::u16string utf8ToUtf16(std::string_view utf8) { return decodeUtf8(utf8, u'\uFFFD'); }

// Malformed input is marked with "." at once, so it ends up the same as a character CP932 lacks.
std::string fromUtf8(std::string_view utf8) { return fromUtf16(decodeUtf8(utf8, u'.')); }

} // namespace kx::cp932
