/*
 * Finds control characters byte by byte and rewrites text so that a terminal shows them instead of
 * acting on them. Both public functions classify through one helper, so the check and the escaping
 * agree on what counts.
 */
#include "patch/control_text.h"

#include <cstdint>

namespace kx {

namespace {

// The length of the control character starting at text[at]: 1 for C0 and
// DEL, 2 for a C1 character in UTF-8, 0 for anything else.
std::size_t controlCharacterAt(std::string_view text, std::size_t at)
{
    const auto c = std::uint8_t(text[at]);
    if (c < 0x20 || c == 0x7F)
        return 1;
    // C2 alone is no control character: C2 A9 is printable, and a C2 ending the view has no second
    // byte to read.
    if (c == 0xC2 && at + 1 < text.size()) {
        const auto next = std::uint8_t(text[at + 1]);
        if (next >= 0x80 && next <= 0x9F)
            return 2;
    }
    return 0;
}

} // namespace

bool holdsControlCharacter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (controlCharacterAt(text, i) != 0)
            return true;
    return false;
}

std::string terminalText(std::string_view text)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out.push_back('\n');
            i += 2;
            continue;
        }
        std::size_t n = controlCharacterAt(text, i);
        if (n == 0) {
            out.push_back(text[i++]);
            continue;
        }
        // Both bytes of a C1 character are escaped: C2 85 gives "\xc2\x85".
        for (; n > 0; --n, ++i) {
            const auto c = std::uint8_t(text[i]);
            out += "\\x";
            out.push_back(kDigits[c >> 4]);
            out.push_back(kDigits[c & 0xF]);
        }
    }
    return out;
}

} // namespace kx
