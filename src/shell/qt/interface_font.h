#pragma once
// The interface font at start: the desktop's font with an installed Japanese
// face behind it when it has no Japanese glyphs of its own.

namespace kx {

// Sets the application's font; when no installed font covers Japanese,
// says so once (standard error and a message box) and names the package.
void ensureJapaneseInterfaceFont();

} // namespace kx
