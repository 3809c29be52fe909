#pragma once
// Code page 932 (Shift-JIS as Windows has it), the fixed code page of every
// document text: typed characters, search texts, the character column and
// the text forms put on the clipboard.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx::cp932 {

inline constexpr bool isLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The byte shown for anything the code page cannot show.
inline constexpr char kDefaultChar = '.';

// CP932 bytes to UTF-16 code units. A byte pair or byte without a mapping
// becomes ".";
// a lone lead byte at the end becomes ".".
std::u16string toUtf16(std::string_view bytes);

// UTF-16 code units to CP932 bytes. Each unit (or surrogate pair) that has no
// CP932 form becomes ".".
std::string fromUtf16(std::u16string_view units);

// The CP932 form of one UTF-16 unit: one or two bytes, or "." when it has none.
// Table-driven, so it may run per cell while painting.
std::string_view unitToCp932(char16_t unit);

// The CP932 form of one UTF-16 unit, or nothing when the code page has none
// (a surrogate has none on its own).
std::optional<std::string_view> encodeUnit(char16_t unit);

// UTF-8 to UTF-16 code units; a malformed sequence becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);

// Conversions between the document's code page and UTF-8, the native text of
// paths, the clipboard and the Qt layer.
std::string toUtf8(std::string_view cp932Bytes);
std::string fromUtf8(std::string_view utf8);

} // namespace kx::cp932
