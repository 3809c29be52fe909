#pragma once
// Copy, cut and paste through the private clipboard format, and the four
// text forms of a selection.

#include <cstdint>
#include <optional>
#include <vector>

namespace kx {

struct Editor;

enum class CopyForm { Binary, String, HexSequence, DumpList, SourceArray };

void copySelection(Editor& ed, CopyForm form);
void cutSelection(Editor& ed);
void pasteClipboard(Editor& ed);
// Whether the clipboard's private block may be pasted into the document.
bool pasteAvailable(const Editor& ed);
// The same, announced to the editor's sink.
bool updatePasteAvailable(Editor& ed);

// Copy and Cut offer other programs the hexadecimal sequence of the bytes as
// plain text, made only when one asks for it, up to this many bytes; a larger
// selection goes as the private block alone.
inline constexpr std::int32_t kPlainTextCopyLimit = 16 * 1024 * 1024;

// The private block: the count (little-endian), the bytes, then 0; n + 5 bytes.
std::vector<std::uint8_t> privateBlockOf(const std::uint8_t* bytes, std::int32_t n);
// The bytes a private block holds, or nothing when it does not hold what it counts.
std::optional<std::vector<std::uint8_t>> privateBlockData(const std::vector<std::uint8_t>& block);

} // namespace kx
