/*
 * Converts a path between raw bytes and UTF-16 so that the round trip gives the same bytes. Going
 * out, each step takes one decoded character, or one undecodable byte as a lone low surrogate;
 * coming back, such a surrogate becomes its byte again. Both directions share kEscapeBase and must
 * change together.
 */
#include "platform/path_text.h"

#include "platform/utf8_char.h"

#include <cstdint>

namespace kx {
namespace {

constexpr char16_t kEscapeBase = 0xDC00; // + byte, for bytes 0x80-0xFF

} // namespace

std::u16string pathToText(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const utf8::Decoded d = utf8::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        const char32_t cp = d.ch;
        if (d.length == 0) {
            text += char16_t(kEscapeBase + std::uint8_t(bytes[0]));
            bytes.remove_prefix(1);
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and gives D83D DE00.
            text += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            text += char16_t(cp);
        }
        bytes.remove_prefix(std::size_t(d.length));
    }
    return text;
}

std::string textToPath(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // Real pairs are tested first because their low half can lie in the escape range: D800
        // DC80 is U+10080, not an escaped byte 0x80.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            utf8::append(bytes, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
            bytes += char(u - kEscapeBase);
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            utf8::append(bytes, 0xFFFD);
        } else {
            utf8::append(bytes, u);
        }
    }
    return bytes;
}

} // namespace kx
