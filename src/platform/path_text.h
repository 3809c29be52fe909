#pragma once
// A path's bytes as text a field can show and give back unchanged: valid
// UTF-8 is decoded; each byte that is not part of a valid sequence stands as
// the lone surrogate U+DC80 + (byte - 0x80), and turns back into that byte.

#include <string>
#include <string_view>

namespace kx {

std::u16string pathToText(std::string_view bytes);
// The reverse; a lone surrogate outside U+DC80-U+DCFF becomes U+FFFD.
std::string textToPath(std::u16string_view text);

} // namespace kx
