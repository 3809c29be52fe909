#pragma once
// Searching the document for the search box's text, and jumping to an
// address. The text is the search box's UTF-8 text; strings are searched as
// the code-page-932 bytes it stands for.

#include "core/search.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kx {

struct Editor;

// The three search commands; with the jump method each jumps instead.
void searchNext(Editor& ed, const std::string& text);
void searchPrevious(Editor& ed, const std::string& text);
void searchFromTop(Editor& ed, const std::string& text);
void jumpToAddress(Editor& ed, const std::string& text);

// A string search text character by character: its code-page bytes, at most
// 255 of them, and the UTF-16 units the Unicode mode searches for (those of
// the code page's own characters read back through it, as typing does).
struct StringText {
    std::string bytes;
    std::u16string units;
    bool outsideCodePage = false; // a character the code page has no form for
};
StringText readStringText(const std::string& utf8);

// A string search text in UTF-8 or EUC-JP: its bytes in that code, at most
// 255 of them and whole characters only; nothing when the code cannot hold
// one of its characters.
std::optional<std::string> ownCodeText(const std::string& utf8Text, std::int32_t mode);

// The pattern a search text gives under the method (not the jump) in the
// character-code mode, as the search box reads it; nothing for none.
// `unencodable` tells that a character has no form in the code page
// outside the Unicode mode, which the caller answers with a beep.
std::optional<SearchPattern> searchPatternOf(const std::string& text, std::int32_t method, std::int32_t charCodeMode,
                                             bool& unencodable);

// A string text's bytes in the character-code mode, as the search box
// reads it: the code page's, UTF-8's or EUC-JP's own, or the UTF-16 units
// little-endian in the Unicode mode; nothing when the code has no form for
// one of its characters.
std::optional<std::string> stringTextBytes(const std::string& text, std::int32_t charCodeMode);

// The caret to `start` and the selection over `count` bytes after it, the
// focus to the view, scrolled as a hit or a jump scrolls, whole view
// repainted.
void moveToRange(Editor& ed, std::int32_t start, std::int32_t count);

// Commands 40027 ... 40030: the method is the command id minus 40027.
void setSearchMethod(Editor& ed, std::int32_t method);

} // namespace kx
