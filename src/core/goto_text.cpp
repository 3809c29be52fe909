/*
 * Turns the go-to texts into a checked start offset and byte count. resolveGoto settles the start
 * first, because the second text is measured against it, and returns at the first error.
 * parseGotoNumber picks the base from the notation, and digits converts what is left. Nothing is
 * kept between calls.
 */
#include "core/goto_text.h"

#include "platform/ascii.h"

namespace kx {
namespace {

std::string_view trimmed(std::string_view t)
{
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

std::optional<std::uint32_t> digits(std::string_view t, unsigned base)
{
    if (t.empty())
        return std::nullopt;
    std::uint64_t v = 0;
    for (char c : t) {
        const int d = hexDigitValue(std::uint8_t(c));
        if (d < 0 || unsigned(d) >= base)
            return std::nullopt;
        v = v * base + unsigned(d);
        // Checked after each digit, so v stays below 2^32 before the next multiply and text of any
        // length cannot overflow the 64 bits.
        if (v > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return std::uint32_t(v);
}

GotoResult failed(GotoError e, bool inSecond)
{
    GotoResult r;
    r.error = e;
    r.inSecond = inSecond;
    return r;
}

} // namespace

std::optional<std::uint32_t> parseGotoNumber(std::string_view text)
{
    std::string_view t = trimmed(text);
    if (!t.empty() && t.front() == '#')
        return digits(t.substr(1), 10);
    // The prefix is tested before the suffix, so "0x1Fh" is refused: its "h" reaches digits.
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        return digits(t.substr(2), 16);
    if (!t.empty() && (t.back() == 'h' || t.back() == 'H'))
        return digits(t.substr(0, t.size() - 1), 16);
    return digits(t, 16);
}

GotoResult resolveGoto(const GotoInput& in, std::int32_t caret, std::int32_t length, const SectionMap* addresses)
{
    const std::string_view startText = trimmed(in.start);
    std::int64_t start = 0;
    if (!startText.empty() && (startText.front() == '+' || startText.front() == '-')) {
        const std::optional<std::uint32_t> n = parseGotoNumber(startText.substr(1));
        if (!n)
            return failed(GotoError::BadStart, false);
        // Relative moves count file offsets even while addresses are shown. The 64-bit sum may
        // fall below 0 or pass the length; the range check below catches both.
        start = startText.front() == '+' ? std::int64_t(caret) + *n : std::int64_t(caret) - *n;
    } else {
        const std::optional<std::uint32_t> n = parseGotoNumber(startText);
        if (!n)
            return failed(GotoError::BadStart, false);
        start = *n;
        if (addresses) {
            const std::optional<std::uint32_t> offset = addresses->addressToOffset(*n);
            if (!offset)
                return failed(GotoError::NoSection, false);
            start = *offset;
        }
    }
    // A start equal to length is accepted, the place just after the last byte.
    if (start < 0 || start > length)
        return failed(GotoError::StartOutside, false);

    GotoResult r;
    r.start = std::int32_t(start);
    if (trimmed(in.second).empty())
        return r;
    const std::optional<std::uint32_t> n = parseGotoNumber(in.second);
    if (!n)
        return failed(GotoError::BadSecond, true);
    std::int64_t end = 0; // one past the range
    if (!in.secondIsEnd) {
        end = start + *n;
    } else {
        std::int64_t last = *n;
        if (addresses) {
            const std::optional<std::uint32_t> offset = addresses->addressToOffset(*n);
            if (!offset)
                return failed(GotoError::NoSection, true);
            last = *offset;
        }
        // An end equal to the start selects one byte; start 0x10 with end 0x1F gives end 0x20 and
        // count 16.
        if (last < start)
            return failed(GotoError::RangeOutside, true);
        end = last + 1;
    }
    if (end > length)
        return failed(GotoError::RangeOutside, true);
    // Both lie within 0 to length here, so the difference fits 32 bits.
    r.count = std::int32_t(end - start);
    return r;
}

} // namespace kx
