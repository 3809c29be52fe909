#pragma once
// Walking a UTF-16 text character by character.

#include <cstddef>
#include <string_view>

namespace kx {

// The units of the character at i: two for a surrogate pair, otherwise one.
inline std::size_t characterUnits(std::u16string_view text, std::size_t i)
{
    const bool pair =
        text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    return pair ? 2 : 1;
}

} // namespace kx
