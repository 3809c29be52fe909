#pragma once
// One UTF-8 character at a time, strictly: overlong forms, surrogates and
// values past U+10FFFF begin no character, and neither does a sequence cut
// short by a byte that does not continue it or by the end of the bytes.

#include <cstddef>
#include <cstdint>

namespace kx::utf8 {

inline constexpr bool isContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

struct Decoded {
    char32_t ch = 0;
    int length = 0; // 0: no character begins here
};

// The character that begins at p, reading at most `avail` bytes.
constexpr Decoded decode(const std::uint8_t* p, std::size_t avail)
{
    if (avail == 0)
        return {};
    const std::uint8_t b = p[0];
    if (b < 0x80)
        return {b, 1};
    int n = 0;
    char32_t c = 0;
    // The second byte's range rules out the overlong, surrogate and too
    // large forms that the lead byte alone cannot.
    std::uint8_t low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        c = b & 0x0F;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        c = b & 0x07;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return {};
    }
    if (avail < std::size_t(n) || p[1] < low || p[1] > high)
        return {};
    c = (c << 6) | (p[1] & 0x3F);
    for (int k = 2; k < n; ++k) {
        if (!isContinuation(p[k]))
            return {};
        c = (c << 6) | (p[k] & 0x3F);
    }
    return {c, n};
}

// The bytes of a character, answering how many; 0 for a surrogate or a
// value past U+10FFFF, which UTF-8 cannot hold.
constexpr int encode(char32_t c, std::uint8_t (&out)[4])
{
    if (c < 0x80) {
        out[0] = std::uint8_t(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = std::uint8_t(0xC0 | (c >> 6));
        out[1] = std::uint8_t(0x80 | (c & 0x3F));
        return 2;
    }
    if (c >= 0xD800 && c <= 0xDFFF)
        return 0;
    if (c < 0x10000) {
        out[0] = std::uint8_t(0xE0 | (c >> 12));
        out[1] = std::uint8_t(0x80 | ((c >> 6) & 0x3F));
        out[2] = std::uint8_t(0x80 | (c & 0x3F));
        return 3;
    }
    if (c > 0x10FFFF)
        return 0;
    out[0] = std::uint8_t(0xF0 | (c >> 18));
    out[1] = std::uint8_t(0x80 | ((c >> 12) & 0x3F));
    out[2] = std::uint8_t(0x80 | ((c >> 6) & 0x3F));
    out[3] = std::uint8_t(0x80 | (c & 0x3F));
    return 4;
}

} // namespace kx::utf8
