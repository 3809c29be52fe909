#include "shell/settings.h"

#include "core/char_code_mode.h"
#include "view/view_font.h"

namespace kx {

std::uint32_t storedStatus(const StatusFlags& flags, std::int32_t charCodeMode, std::int32_t searchMethod,
                           const ViewFont& font)
{
    std::uint32_t mode = std::uint32_t(flagWordCharCode(charCodeMode)) & 3;
    std::uint32_t word = flags.value & ~status::kStoredOnly;
    word |= (std::uint32_t(searchMethod) & 3) << status::kSearchMethodShift;
    word |= mode << status::kCharCodeShift;
    // Any heavier weight counts as bold too: it comes back as bold rather
    // than as a regular font.
    if (font.bold())
        word |= status::FontBold;
    if (font.italic)
        word |= status::FontItalic;
    return word;
}

} // namespace kx
