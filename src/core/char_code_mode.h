#pragma once
// How the character column, typing and searching read bytes as characters.

#include <cstdint>

namespace kx {

enum CharCodeMode : std::int32_t { CharCodeAscii = 0, CharCodeShiftJis = 1, CharCodeUnicode = 2 };

} // namespace kx
