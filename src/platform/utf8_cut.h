#pragma once
// Cutting UTF-8 text to a byte limit without splitting a character.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kx {

// The longest prefix of at most `limit` bytes that ends on a character
// boundary: the limit moved back over continuation bytes.
inline std::size_t utf8CutPoint(std::string_view text, std::size_t limit)
{
    if (limit >= text.size())
        return text.size();
    while (limit > 0 && (std::uint8_t(text[limit]) & 0xC0) == 0x80)
        --limit;
    return limit;
}

} // namespace kx
