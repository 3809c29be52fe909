#pragma once
// Whether a character is drawn two cells wide in a fixed-pitch text: the
// wide and full-width characters of Unicode's East Asian width.

namespace kx {

bool isWideCharacter(char32_t c);

} // namespace kx
