#pragma once
// A 32-bit value as exactly eight upper-case hexadecimal digits: the view's
// offsets and caret address, the dump list and the patch lines all use it.

#include <cstdint>

namespace kx {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

inline void writeHex8(char* out, std::uint32_t v)
{
    for (int i = 7; i >= 0; --i) {
        out[i] = kHexDigits[v & 0xF];
        v >>= 4;
    }
}

inline void writeHex2(char* out, std::uint8_t b)
{
    out[0] = kHexDigits[b >> 4];
    out[1] = kHexDigits[b & 0xF];
}

} // namespace kx
