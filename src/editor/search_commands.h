#pragma once
// Searching the document for the search box's text, and jumping to an
// address. The text is the search box's UTF-8 text; strings are searched as
// the code-page-932 bytes it stands for.

#include <cstdint>
#include <string>

namespace kx {

struct Editor;

// The three search commands; with the jump method each jumps instead.
void searchNext(Editor& ed, const std::string& text);
void searchPrevious(Editor& ed, const std::string& text);
void searchFromTop(Editor& ed, const std::string& text);
void jumpToAddress(Editor& ed, const std::string& text);

// Commands 40027 ... 40030: the method is the command id minus 40027.
void setSearchMethod(Editor& ed, std::int32_t method);

} // namespace kx
