/*
 * Shows the bytes at a position as numbers, dates and characters, and turns edited text back into
 * bytes. Numeric fields pass through one 64-bit value both ways: fieldText reads it with readValue
 * and formats it, while fieldBytes parses text into bits, checks them against the field's width
 * and lays them out with bytesOf. Characters go another way: characterAt finds the whole character
 * covering a byte in the current code, the two text functions show it, and typedCharacterBytes
 * encodes a typed one. Input that does not fit gives nothing, not a rounded or shortened value.
 */
#include "core/data_inspector.h"

#include "core/char_code_mode.h"
#include "core/char_codes.h"
#include "core/document.h"
#include "core/little_endian.h"
#include "core/row_layout.h"
#include "platform/cp932.h"
#include "platform/utf8_char.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

namespace kx {
namespace {

// Shown for a time that localDate cannot write with a year from 1 to 9999.
constexpr const char* kOutOfCalendar = "範囲外";
// FILETIME counts 100-nanosecond ticks from 1601-01-01 UTC.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// The 134,774 days from 1601-01-01 to 1970-01-01, at 86,400 seconds each.
constexpr std::int64_t kFileTimeEpochToUnix = 11'644'473'600;

// Takes the most significant byte first in either order: 34 12 read as little-endian visits 12,
// then 34, and gives 0x1234. The caller makes sure that width bytes are there.
std::uint64_t readValue(const std::uint8_t* p, int width, bool bigEndian)
{
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) {
        const std::uint8_t b = p[bigEndian ? i : width - 1 - i];
        v = (v << 8) | b;
    }
    return v;
}

// The inverse of readValue: 0x1234 in two bytes becomes 34 12, or 12 34 when big-endian.
std::vector<std::uint8_t> bytesOf(std::uint64_t v, int width, bool bigEndian)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i)
        out[std::size_t(bigEndian ? width - 1 - i : i)] = std::uint8_t(v >> (8 * i));
    return out;
}

std::int64_t signExtend(std::uint64_t v, int width)
{
    if (width >= 8)
        return std::int64_t(v);
    // Moves the field's top bit up to bit 63 and shifts back with the sign: FE in one byte is
    // shifted by 56 and comes back as -2.
    const int shift = 64 - 8 * width;
    return std::int64_t(v << shift) >> shift;
}

// Eight bytes are a case apart because shifting a 64-bit value by 64 is undefined.
std::uint64_t widthMask(int width) { return width >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * width)) - 1; }

// to_chars without a precision writes the fewest digits that read back to the same value, so a
// finite number shown and entered again unchanged keeps its bits.
template <class T> std::string shortest(T value)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::optional<std::string> localDate(std::int64_t seconds, std::optional<std::int64_t> ticks)
{
    // time_t may be narrower than 64 bits, and a plain cast would then turn a far date into a
    // wrong near one.
    if (seconds < std::int64_t(std::numeric_limits<std::time_t>::min()) ||
        seconds > std::int64_t(std::numeric_limits<std::time_t>::max()))
        return std::nullopt;
    const std::time_t t = std::time_t(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return std::nullopt;
    const long long year = (long long)tm.tm_year + 1900;
    // Keeps the year to the four digits that parseLocalDate expects, so a date shown can be typed
    // back.
    if (year < 1 || year > 9999)
        return std::nullopt;
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04lld/%02d/%02d %02d:%02d:%02d", year, tm.tm_mon + 1, tm.tm_mday,
                          tm.tm_hour, tm.tm_min, tm.tm_sec);
    // Padded to seven digits because the ticks are a fraction: 5 ticks are .0000005, not .5.
    if (ticks)
        n += std::snprintf(buf + n, sizeof buf - std::size_t(n), ".%07lld", (long long)*ticks);
    return std::string(buf, std::size_t(n));
}

std::string dateOr(std::optional<std::string> date) { return date ? *date : std::string(kOutOfCalendar); }

std::string_view trimmed(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}

// A bare "0x" does not count as hexadecimal; it then fails as a decimal number at the x.
bool startsWithHex(std::string_view t) { return t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'); }

// All of `t` as an unsigned number in `base`; nothing on junk or overflow.
std::optional<std::uint64_t> wholeNumber(std::string_view t, int base)
{
    if (t.empty())
        return std::nullopt;
    std::uint64_t v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, base);
    // from_chars stops quietly at the first character it cannot use, so the end is compared too:
    // "12z" is refused, not read as 12.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return std::nullopt;
    return v;
}

// Sign and size are kept apart so that both -2^63 and 2^64 - 1 can be held before the field's
// width is known.
struct Integer {
    bool negative = false;
    bool hex = false;
    std::uint64_t magnitude = 0;
};

std::optional<Integer> parseInteger(std::string_view t)
{
    Integer n;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        n.negative = t.front() == '-';
        // Only one sign is taken off; wholeNumber refuses a second, since from_chars accepts none
        // for an unsigned type.
        t.remove_prefix(1);
    }
    n.hex = startsWithHex(t);
    const auto v = n.hex ? wholeNumber(t.substr(2), 16) : wholeNumber(t, 10);
    if (!v)
        return std::nullopt;
    n.magnitude = *v;
    return n;
}

std::optional<std::uint64_t> unsignedBits(std::string_view t, int width)
{
    const auto n = parseInteger(t);
    // "-0" passes as 0, while other negative numbers are refused. For one byte 255 fits and 256
    // does not.
    if (!n || (n->negative && n->magnitude != 0) || n->magnitude > widthMask(width))
        return std::nullopt;
    return n->magnitude;
}

// Decimal within the signed range; unsigned "0x" digits are the field's bits.
std::optional<std::uint64_t> signedBits(std::string_view t, int width)
{
    const auto n = parseInteger(t);
    if (!n)
        return std::nullopt;
    // In an int8 field "0x80" is taken as the byte 80, which shows as -128, while decimal 128 is
    // refused. With a minus sign, hexadecimal falls under the signed range below.
    if (n->hex && !n->negative)
        return n->magnitude <= widthMask(width) ? std::optional<std::uint64_t>(n->magnitude) : std::nullopt;
    const std::uint64_t limit = std::uint64_t(1) << (8 * width - 1); // |min|; max is limit - 1
    if (n->negative ? n->magnitude > limit : n->magnitude >= limit)
        return std::nullopt;
    // Negated as an unsigned number, which is defined even for the lowest value: -2 becomes
    // FF...FE, and the mask leaves FE for one byte.
    const std::uint64_t bits = n->negative ? ~n->magnitude + 1 : n->magnitude;
    return bits & widthMask(width);
}

template <class T> std::optional<std::uint64_t> floatBits(std::string_view t)
{
    const int width = int(sizeof(T));
    // Hexadecimal gives the raw bit pattern, not a value: "0x3F800000" in a float32 field is 1.0.
    if (startsWithHex(t))
        return unsignedBits(t, width);
    // from_chars takes a leading minus but no plus.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    if (t.empty())
        return std::nullopt;
    T value{};
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    // A number too large for the type, such as 1e999, reports an error here and is refused rather
    // than stored as infinity.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return std::nullopt;
    std::uint64_t bits = 0;
    // On a little-endian host a float's four bytes land in the low half of bits, where bytesOf
    // looks for them; the upper half stays zero.
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

std::optional<std::uint64_t> binaryBits(std::string_view t)
{
    // Tested before the binary digits, so "0xFF" sets the whole byte. Hexadecimal needs its
    // prefix: a plain "11" is binary 3.
    if (startsWithHex(t))
        return unsignedBits(t, 1);
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'b' || t[1] == 'B'))
        t.remove_prefix(2);
    // Counts digits, not value, so nine digits are refused even when the first is 0. Fewer than
    // eight fill from the right: "101" is 5.
    if (t.size() > 8)
        return std::nullopt;
    return wholeNumber(t, 2);
}

// "YYYY/MM/DD HH:MM:SS" with, where allowed, a fraction of up to seven
// digits: the seconds since the Unix epoch of that local time, and the
// fraction in 100-nanosecond ticks. Nothing for a time the local calendar
// does not have.
struct LocalTime {
    std::int64_t seconds = 0;
    // Below 10,000,000, as at most seven digits are read.
    std::int64_t ticks = 0;
};

std::optional<LocalTime> parseLocalDate(std::string_view t, bool fraction)
{
    // Fixed-width digits only, so signs and spaces inside a number are refused. No call asks for
    // more than seven digits, which an int holds.
    auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        if (from + count > t.size())
            return std::nullopt;
        for (std::size_t i = from; i < from + count; ++i)
            if (t[i] < '0' || t[i] > '9')
                return std::nullopt;
        const auto v = wholeNumber(t.substr(from, count), 10);
        return v ? std::optional<int>(int(*v)) : std::nullopt;
    };
    // The length is tested first, so that the separators can be looked up by position.
    if (t.size() < 19 || t[4] != '/' || t[7] != '/' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!year || !month || !day || !hour || !minute || !second || *year < 1)
        return std::nullopt;
    LocalTime out;
    if (t.size() > 19) {
        // The 20 characters are the date and the point. A point with nothing after it gives 0
        // digits and is refused.
        const std::size_t digits = t.size() - 20;
        if (!fraction || t[19] != '.' || digits < 1 || digits > 7)
            return std::nullopt;
        const auto f = number(20, digits);
        if (!f)
            return std::nullopt;
        out.ticks = *f;
        // Scales a short fraction up to ticks: ".5" reads 5 and is multiplied by 10 six times,
        // giving 5,000,000 ticks, half a second.
        for (std::size_t i = digits; i < 7; ++i)
            out.ticks *= 10;
    }
    std::tm tm{};
    tm.tm_year = *year - 1900;
    tm.tm_mon = *month - 1;
    tm.tm_mday = *day;
    tm.tm_hour = *hour;
    tm.tm_min = *minute;
    tm.tm_sec = *second;
    // Leaves it to the library whether summer time holds on that date; a fixed 0 or 1 would shift
    // some times by an hour.
    tm.tm_isdst = -1;
    // A result of -1 can be a failure or the second before the epoch, so it is not tested by
    // itself; the comparison below tells the two apart.
    const std::time_t made = std::mktime(&tm);
    // mktime moves what does not exist (31 April, 25 o'clock, a skipped
    // hour): such a time comes back different and is refused.
    std::tm back{};
    if (!localtime_r(&made, &back) || back.tm_year != *year - 1900 || back.tm_mon != *month - 1 ||
        back.tm_mday != *day || back.tm_hour != *hour || back.tm_min != *minute || back.tm_sec != *second)
        return std::nullopt;
    out.seconds = std::int64_t(made);
    return out;
}

std::optional<std::uint64_t> timeBits(InspectorField f, std::string_view t)
{
    // Only FILETIME stores parts of a second, so a fraction typed in a Unix time field is refused
    // rather than dropped.
    const auto date = parseLocalDate(t, f == InspectorField::FileTime);
    if (!date)
        return std::nullopt;
    switch (f) {
    case InspectorField::UnixTime32:
        // The field is signed, so it ends at 2038-01-19 03:14:07 UTC; later times are refused
        // instead of wrapping round to negative ones.
        if (date->seconds < std::numeric_limits<std::int32_t>::min() ||
            date->seconds > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return std::uint64_t(date->seconds) & widthMask(4);
    case InspectorField::UnixTime64: return std::uint64_t(date->seconds);
    case InspectorField::FileTime: {
        // FILETIME is unsigned here and has no value for a time before 1601.
        const std::int64_t since1601 = date->seconds + kFileTimeEpochToUnix;
        if (since1601 < 0)
            return std::nullopt;
        // Years up to 9999 stay far below the 64-bit range.
        return std::uint64_t(since1601) * std::uint64_t(kTicksPerSecond) + std::uint64_t(date->ticks);
    }
    default: return std::nullopt;
    }
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// CP932 bytes to their one code point; nothing when the code page has none
// (the conversion shows such bytes as ".").
std::optional<char32_t> cp932CodePoint(const std::uint8_t* p, std::int32_t n)
{
    const std::string_view bytes(reinterpret_cast<const char*>(p), std::size_t(n));
    const std::u16string units = cp932::toUtf16(bytes);
    // A lone "." in the result stands for unmapped bytes unless the input was itself a ".", so the
    // two are told apart by the input.
    if (units.size() != 1 || (units[0] == u'.' && bytes != "."))
        return std::nullopt;
    return char32_t(units[0]);
}

// Shift-JIS as the view walks a row: a row may begin with the second byte
// of a character begun on the row before; inside the row a lead byte takes
// the byte after it.
InspectedCharacter shiftJisAt(const Document& doc, std::int32_t p)
{
    InspectedCharacter c;
    const std::int32_t rowStart = p - columnOf(p);
    std::int32_t i = rowStart;
    // The row's first byte belongs to a character begun one byte earlier. If p is that byte, the
    // answer is known; otherwise the walk starts just after it.
    if (startCarry(doc, rowStart, CharCodeShiftJis)) {
        if (p == rowStart) {
            c.start = rowStart - 1;
            c.length = 2;
        }
        i = rowStart + 1;
    }
    if (c.length == 0) {
        std::int32_t step = 1;
        // Steps until one covers p, with i never past p. For a row starting 41 82 A0 and p on the
        // A0, the steps are 41 alone, then 82 A0, which is the answer.
        while (true) {
            step = cp932::isLeadByte(doc.bytes()[i]) ? 2 : 1;
            if (i + step > p)
                break;
            i += step;
        }
        c.start = i;
        c.length = step;
    }
    // A lead byte at the very end asks for a byte that is not there. The sum is made in 64 bits,
    // as it may pass the 32-bit range.
    c.complete = std::int64_t(c.start) + c.length <= doc.length;
    if (c.complete)
        c.codePoint = cp932CodePoint(doc.bytes() + c.start, c.length);
    return c;
}

// UTF-16 little-endian in units from even offsets; a surrogate pair is one
// character of four bytes.
InspectedCharacter unicodeAt(const Document& doc, std::int32_t p)
{
    auto unitAt = [&](std::int64_t at) -> std::optional<char16_t> {
        // Gives nothing for a unit not wholly inside the document, which covers both an odd last
        // byte and a look back before the start.
        if (at < 0 || at + 2 > doc.length)
            return std::nullopt;
        return char16_t(doc.bytes()[at] | (doc.bytes()[at + 1] << 8));
    };
    InspectedCharacter c;
    // Both bytes of a unit lead to the same start: 6 and 7 give 6.
    c.start = p & ~1;
    c.length = 2;
    const auto unit = unitAt(c.start);
    if (!unit)
        return c;
    c.complete = true;
    // A high surrogate asks for four bytes. If the document ends before the second unit, the
    // character stays incomplete at that length.
    if (isHighSurrogate(*unit)) {
        c.length = 4;
        const auto low = unitAt(c.start + 2);
        c.complete = low.has_value();
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (low && isLowSurrogate(*low))
            c.codePoint = 0x10000 + ((char32_t(*unit) - 0xD800) << 10) + (char32_t(*low) - 0xDC00);
        else if (low)
            c.length = 2; // a lone high surrogate: no character
        return c;
    }
    // From the second half of a pair the start moves back one unit, so either half reports the
    // same four bytes. A low surrogate without its partner stays two bytes with no code point.
    if (isLowSurrogate(*unit)) {
        const auto high = unitAt(std::int64_t(c.start) - 2);
        if (high && isHighSurrogate(*high)) {
            c.start -= 2;
            c.length = 4;
            c.codePoint = 0x10000 + ((char32_t(*high) - 0xD800) << 10) + (char32_t(*unit) - 0xDC00);
        }
        return c;
    }
    c.codePoint = *unit;
    return c;
}

// UTF-8 and EUC-JP as the view walks them: from the row's start, or from
// a character begun before it that reaches into the row.
InspectedCharacter ownCodeAt(const Document& doc, std::int32_t p, std::int32_t mode)
{
    const std::uint8_t* bytes = doc.bytes();
    const std::int64_t rowStart = p - columnOf(p);
    // EUC-JP's pair bytes pair up by where the walk began: the row above
    // is asked first, as the view asks it.
    std::int64_t i = rowStart;
    // The walk may therefore begin before the row, and a p on the row's first bytes then finds the
    // character that reaches over them.
    if (startCarry(doc, std::int32_t(rowStart), mode))
        i = stepReachingInto(mode, bytes, doc.length, rowStart).value_or(rowStart);
    CodeStep step;
    while (true) {
        // i never passes p, and p lies in the document, so at least one byte is left to read.
        step = readStep(mode, bytes + i, std::size_t(doc.length - i));
        if (i + step.length > p)
            break;
        i += step.length;
    }
    InspectedCharacter c;
    c.start = std::int32_t(i);
    c.length = step.length;
    // A form whose bytes all fit but that asks for more than the document
    // holds would need bytes past the end; one a byte breaks is no character.
    c.complete = step.isCharacter || !cutByTheEnd(mode, bytes + i, std::size_t(doc.length - i));
    // An EUC-JP form the table does not hold keeps its full length but gets no code point, so it
    // shows as "." and not as cut off.
    if (step.isCharacter)
        c.codePoint = step.ch;
    return c;
}

} // namespace

const char* fieldName(InspectorField f)
{
    switch (f) {
    case InspectorField::Binary: return "2進数";
    case InspectorField::Int8: return "int8";
    case InspectorField::Uint8: return "uint8";
    case InspectorField::Int16: return "int16";
    case InspectorField::Uint16: return "uint16";
    case InspectorField::Int32: return "int32";
    case InspectorField::Uint32: return "uint32";
    case InspectorField::Int64: return "int64";
    case InspectorField::Uint64: return "uint64";
    case InspectorField::Float32: return "float32";
    case InspectorField::Float64: return "float64";
    case InspectorField::UnixTime32: return "Unix時刻32";
    case InspectorField::UnixTime64: return "Unix時刻64";
    case InspectorField::FileTime: return "FILETIME";
    case InspectorField::Character: return "文字";
    case InspectorField::CodePoint: return "コードポイント";
    }
    return "";
}

// The two character rows give 0 because their size depends on the code and the bytes; fieldText
// takes 0 as a field it does not format.
int fieldWidth(InspectorField f)
{
    switch (f) {
    case InspectorField::Binary:
    case InspectorField::Int8:
    case InspectorField::Uint8: return 1;
    case InspectorField::Int16:
    case InspectorField::Uint16: return 2;
    case InspectorField::Int32:
    case InspectorField::Uint32:
    case InspectorField::Float32:
    case InspectorField::UnixTime32: return 4;
    case InspectorField::Int64:
    case InspectorField::Uint64:
    case InspectorField::Float64:
    case InspectorField::UnixTime64:
    case InspectorField::FileTime: return 8;
    case InspectorField::Character:
    case InspectorField::CodePoint: return 0;
    }
    return 0;
}

// The character row counts as editable although fieldBytes gives nothing for it: its bytes come
// from typedCharacterBytes, which needs the character code.
bool fieldEditable(InspectorField f) { return f != InspectorField::CodePoint; }

std::string fieldText(InspectorField f, const std::uint8_t* p, std::int64_t available, bool bigEndian)
{
    const int width = fieldWidth(f);
    // Near the end of the document a wide field may lack bytes while a narrow one still has them,
    // so each is judged by its own width.
    if (width == 0 || available < width)
        return kMissing;
    const std::uint64_t v = readValue(p, width, bigEndian);
    switch (f) {
    case InspectorField::Binary: {
        std::string out(8, '0');
        // The highest bit is written first: 5 shows as 00000101.
        for (int i = 0; i < 8; ++i)
            out[std::size_t(i)] = (v >> (7 - i)) & 1 ? '1' : '0';
        return out;
    }
    case InspectorField::Int8:
    case InspectorField::Int16:
    case InspectorField::Int32:
    case InspectorField::Int64: return std::to_string(signExtend(v, width));
    case InspectorField::Uint8:
    case InspectorField::Uint16:
    case InspectorField::Uint32:
    case InspectorField::Uint64: return std::to_string(v);
    case InspectorField::Float32: {
        float x = 0;
        // Narrowed to 32 bits before the copy, so the float gets the right four bytes whatever the
        // host's byte order.
        const auto bits = std::uint32_t(v);
        std::memcpy(&x, &bits, sizeof x);
        return shortest(x);
    }
    case InspectorField::Float64: {
        double x = 0;
        std::memcpy(&x, &v, sizeof x);
        return shortest(x);
    }
    // Read as signed, so FFFFFFFF is the second before the epoch and not a date in 2106.
    case InspectorField::UnixTime32: return dateOr(localDate(signExtend(v, 4), std::nullopt));
    case InspectorField::UnixTime64: return dateOr(localDate(std::int64_t(v), std::nullopt));
    case InspectorField::FileTime: {
        // Divided while still unsigned, so values with the top bit set stay positive; the quotient
        // fits easily in 64 signed bits. The seconds go below zero for dates before 1970, but the
        // ticks do not.
        const std::int64_t seconds = std::int64_t(v / std::uint64_t(kTicksPerSecond)) - kFileTimeEpochToUnix;
        return dateOr(localDate(seconds, std::int64_t(v % std::uint64_t(kTicksPerSecond))));
    }
    case InspectorField::Character:
    case InspectorField::CodePoint: break;
    }
    return kMissing;
}

std::optional<std::vector<std::uint8_t>> fieldBytes(InspectorField f, std::string_view text, bool bigEndian)
{
    // Only the ends are trimmed; the parsers below refuse blanks inside a number.
    const std::string_view t = trimmed(text);
    const int width = fieldWidth(f);
    std::optional<std::uint64_t> bits;
    switch (f) {
    case InspectorField::Binary: bits = binaryBits(t); break;
    case InspectorField::Int8:
    case InspectorField::Int16:
    case InspectorField::Int32:
    case InspectorField::Int64: bits = signedBits(t, width); break;
    case InspectorField::Uint8:
    case InspectorField::Uint16:
    case InspectorField::Uint32:
    case InspectorField::Uint64: bits = unsignedBits(t, width); break;
    case InspectorField::Float32: bits = floatBits<float>(t); break;
    case InspectorField::Float64: bits = floatBits<double>(t); break;
    case InspectorField::UnixTime32:
    case InspectorField::UnixTime64:
    case InspectorField::FileTime: bits = timeBits(f, t); break;
    case InspectorField::Character:
    case InspectorField::CodePoint: break;
    }
    // Reached with no bits both for refused text and for the two character rows, so a caller
    // cannot tell these apart by the result.
    if (!bits)
        return std::nullopt;
    return bytesOf(*bits, width, bigEndian);
}

InspectedCharacter characterAt(const Document& doc, std::int32_t p, std::int32_t charCodeMode)
{
    // The position just after the last byte counts as outside too, so the walks below can rely on
    // a byte being at p.
    if (p < 0 || p >= doc.length) {
        InspectedCharacter none;
        none.start = p;
        return none;
    }
    switch (charCodeMode) {
    case CharCodeShiftJis: return shiftJisAt(doc, p);
    case CharCodeUnicode: return unicodeAt(doc, p);
    case CharCodeUtf8:
    case CharCodeEucJp: return ownCodeAt(doc, p, charCodeMode);
    default: break;
    }
    // ASCII, and any code without rules of its own here: one byte.
    InspectedCharacter c;
    c.start = p;
    c.length = 1;
    c.complete = true;
    // A byte from 80 up is complete but has no code point, so it shows as "." in this mode.
    if (doc.bytes()[p] < 0x80)
        c.codePoint = doc.bytes()[p];
    return c;
}

std::string characterText(const InspectedCharacter& c)
{
    if (!c.complete)
        return kMissing;
    const char32_t cp = c.codePoint.value_or(0);
    // Control characters, C1 included, show as "." so that a tab or line break cannot disturb the
    // display; codePointText still names them.
    if (!c.codePoint || cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
        return ".";
    std::string out;
    utf8::append(out, cp);
    return out;
}

std::string codePointText(const InspectedCharacter& c)
{
    if (!c.complete)
        return kMissing;
    if (!c.codePoint)
        return "なし";
    char buf[16];
    // At least four digits, more when needed: U+0041, U+1F600.
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(*c.codePoint));
    return buf;
}

std::optional<std::vector<std::uint8_t>> typedCharacterBytes(std::string_view text, std::int32_t charCodeMode)
{
    // Exactly one character, decoded strictly: text that is not UTF-8 is
    // refused rather than taken as U+FFFD.
    const utf8::Decoded d = utf8::decode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // Length 0 covers empty and malformed text. The second test refuses more than one character:
    // "AB" decodes to length 1 of 2.
    if (d.length == 0 || std::size_t(d.length) != text.size())
        return std::nullopt;
    const char32_t c = d.ch;
    switch (charCodeMode) {
    case CharCodeShiftJis: {
        // encodeUnit takes one 16-bit unit, and the cast would turn U+1F600 into U+F600, a
        // different character.
        if (c > 0xFFFF)
            return std::nullopt;
        const auto form = cp932::encodeUnit(char16_t(c));
        if (!form)
            return std::nullopt;
        return std::vector<std::uint8_t>(form->begin(), form->end());
    }
    case CharCodeUnicode: {
        std::vector<std::uint8_t> out;
        std::u16string units(1, char16_t(c));
        // The reverse of the sum in unicodeAt: U+1F600 less 0x10000 is F600, whose upper bits give
        // D83D and lower ten bits DE00. The single unit set just before is replaced.
        if (c >= 0x10000)
            units = {char16_t(0xD800 + ((c - 0x10000) >> 10)), char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))};
        appendLe16Units(out, units);
        return out;
    }
    case CharCodeAscii:
        if (c >= 0x80)
            return std::nullopt;
        return std::vector<std::uint8_t>{std::uint8_t(c)};
    case CharCodeUtf8:
    case CharCodeEucJp: {
        // EUC-JP holds only part of Unicode; a character without a form there is refused, with no
        // substitute stored.
        const auto form = encodeCharacter(charCodeMode, c);
        if (!form)
            return std::nullopt;
        return std::vector<std::uint8_t>(form->bytes, form->bytes + form->length);
    }
    // An unknown mode can be looked at byte by byte in characterAt, but nothing can be typed in
    // it.
    default: return std::nullopt;
    }
}

} // namespace kx
