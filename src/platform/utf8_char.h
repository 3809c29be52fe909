#pragma once
// One UTF-8 character at a time, strictly: overlong forms, surrogates and
// values past U+10FFFF begin no character, and neither does a sequence cut
// short by a byte that does not continue it or by the end of the bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kx::utf8 {

inline constexpr bool isContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

struct Decoded {
    char32_t ch = 0;
    int length = 0; // 0: no character begins here
};

// What a lead byte asks of its sequence: the length, the range of the second
// byte (which rules out the overlong, surrogate and too large forms that the
// lead byte alone cannot) and the lead's own bits. Length 0: no lead byte.
struct LeadForm {
    std::uint8_t length = 0, low = 0x80, high = 0xBF, mask = 0;
};

constexpr std::array<LeadForm, 256> kLeadForms = [] {
    std::array<LeadForm, 256> t{};
    for (int b = 0xC2; b <= 0xDF; ++b)
        t[std::size_t(b)] = {2, 0x80, 0xBF, 0x1F};
    for (int b = 0xE0; b <= 0xEF; ++b)
        t[std::size_t(b)] = {3, std::uint8_t(b == 0xE0 ? 0xA0 : 0x80), std::uint8_t(b == 0xED ? 0x9F : 0xBF), 0x0F};
    for (int b = 0xF0; b <= 0xF4; ++b)
        t[std::size_t(b)] = {4, std::uint8_t(b == 0xF0 ? 0x90 : 0x80), std::uint8_t(b == 0xF4 ? 0x8F : 0xBF), 0x07};
    return t;
}();

// The character that begins at p, reading at most `avail` bytes.
constexpr Decoded decode(const std::uint8_t* p, std::size_t avail)
{
    if (avail == 0)
        return {};
    const std::uint8_t b = p[0];
    if (b < 0x80)
        return {b, 1};
    const LeadForm f = kLeadForms[b];
    if (f.length == 0 || avail < f.length || p[1] < f.low || p[1] > f.high)
        return {};
    char32_t c = char32_t(b & f.mask) << 6 | (p[1] & 0x3F);
    for (int k = 2; k < f.length; ++k) {
        if (!isContinuation(p[k]))
            return {};
        c = (c << 6) | (p[k] & 0x3F);
    }
    return {c, f.length};
}

// Whether the `avail` bytes at p all fit the sequence their lead byte
// begins but are fewer than it asks: a sequence cut short by the end.
constexpr bool cutByTheEnd(const std::uint8_t* p, std::size_t avail)
{
    if (avail == 0)
        return false;
    const LeadForm f = kLeadForms[p[0]];
    if (avail >= f.length)
        return false;
    if (avail >= 2 && (p[1] < f.low || p[1] > f.high))
        return false;
    for (std::size_t k = 2; k < avail; ++k)
        if (!isContinuation(p[k]))
            return false;
    return true;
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

// Appends the character's bytes; nothing for what UTF-8 cannot hold.
inline void append(std::string& out, char32_t c)
{
    std::uint8_t bytes[4];
    out.append(reinterpret_cast<const char*>(bytes), std::size_t(encode(c, bytes)));
}

} // namespace kx::utf8
