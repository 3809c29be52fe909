#pragma once
// What the data inspector reads from the bytes at an offset: the byte in
// binary, integers, floating-point numbers and times of each width, in
// little or big endian, and the character there in the current character
// code; and the bytes a value typed into one of its fields stands for.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

struct Document;

enum class InspectorField : int {
    Binary,
    Int8,
    Uint8,
    Int16,
    Uint16,
    Int32,
    Uint32,
    Int64,
    Uint64,
    Float32,
    Float64,
    UnixTime32,
    UnixTime64,
    FileTime,
    Character,
    CodePoint,
};
inline constexpr int kInspectorFieldCount = 16;

// The field's label in the panel.
const char* fieldName(InspectorField f);
// The bytes a value field reads; 0 for the character and its code point,
// whose length depends on the bytes and the code.
int fieldWidth(InspectorField f);
// Every field but the code point takes a typed value.
bool fieldEditable(InspectorField f);

// The text of a field with no value there (it would need bytes past the end).
inline constexpr const char* kMissing = "-";

// The text shown for a value field over the `available` bytes at p: "-" when
// the value would need bytes past the end; times as local dates
// "YYYY/MM/DD HH:MM:SS" (FILETIME with seven digits of the fraction), or
// "範囲外" for a time no calendar of years 1 to 9999 shows.
std::string fieldText(InspectorField f, const std::uint8_t* p, std::int64_t available, bool bigEndian);

// The bytes a value typed into a value field stands for: decimal (signed
// where the field is), "0x" hexadecimal (for a signed or floating-point
// field, its bits), binary digits for the binary field, a date in the shown
// form for the times. Nothing when the text does not parse or the value
// does not fit.
std::optional<std::vector<std::uint8_t>> fieldBytes(InspectorField f, std::string_view text, bool bigEndian);

// The character that holds the offset, as the view's character column reads
// it in the character code: its first byte, its length, and its code point
// when the code gives it one.
struct InspectedCharacter {
    std::int32_t start = 0;
    std::int32_t length = 0;
    bool complete = false; // all its bytes lie in the document
    std::optional<char32_t> codePoint;
};
InspectedCharacter characterAt(const Document& doc, std::int32_t offset, std::int32_t charCodeMode);
// "-" for a character past the end, "." for one that shows no glyph, else the character.
std::string characterText(const InspectedCharacter& c);
// "U+3042", "なし" when the bytes are no character of the code, "-" past the end.
std::string codePointText(const InspectedCharacter& c);
// The bytes of one typed character (UTF-8) in the character code; nothing
// when the text is not one UTF-8 character or the code has no form for it.
std::optional<std::vector<std::uint8_t>> typedCharacterBytes(std::string_view text, std::int32_t charCodeMode);

} // namespace kx
