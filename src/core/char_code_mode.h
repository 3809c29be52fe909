#pragma once
// How the character column, typing and searching read bytes as characters.

#include <cstdint>

namespace kx {

// The first three are code page 932's own modes; UTF-8 and EUC-JP read
// their characters themselves.
enum CharCodeMode : std::int32_t {
    CharCodeAscii = 0,
    CharCodeShiftJis = 1,
    CharCodeUnicode = 2,
    CharCodeUtf8 = 3,
    CharCodeEucJp = 4,
};
inline constexpr std::int32_t kCharCodeModes = 5;

constexpr bool isCharCodeMode(std::int32_t mode) { return mode >= CharCodeAscii && mode < kCharCodeModes; }

// UTF-8 and EUC-JP: characters the code page may not hold, drawn from
// their own characters rather than from code-page bytes.
constexpr bool readsOwnCharacters(std::int32_t mode) { return mode == CharCodeUtf8 || mode == CharCodeEucJp; }

// The mode the flag word's two bits hold for a mode: the codes of their own
// stand there as Shift-JIS, a value every reader of the word knows.
constexpr std::int32_t flagWordCharCode(std::int32_t mode)
{
    return mode >= CharCodeAscii && mode <= CharCodeUnicode ? mode : CharCodeShiftJis;
}

} // namespace kx
