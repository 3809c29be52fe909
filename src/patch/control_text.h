#pragma once
// Control characters in outside text (names from a patch or the command
// line, file contents): C0, DEL and the C1 characters as UTF-8 writes them
// (C2 80 to C2 9F). A terminal acts on them, and a patch line cannot hold
// them, so they are found here, once.

#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

bool holdsControlCharacter(std::string_view text);

// Text as a terminal may be given it: "\r\n" (the engines' line break)
// becomes "\n", every other control character is shown as "\xHH" per byte.
std::string terminalText(std::string_view text);

} // namespace kx
