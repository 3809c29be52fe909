#pragma once
// ASCII-only character helpers. They touch bytes below 0x80 only, so they are
// safe on UTF-8; on CP932 text a trail byte may look like a letter, so callers
// there walk by characters instead.

#include <cstdint>
#include <string_view>

namespace kx {

// 0-15 for a hexadecimal digit in either case, -1 otherwise.
constexpr int hexDigitValue(unsigned c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    return -1;
}

constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Equal when the texts differ at most in the case of ASCII letters.
constexpr bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

} // namespace kx
