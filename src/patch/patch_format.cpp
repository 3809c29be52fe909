/*
 * Checks whether a name survives a FILENAME line and builds a section's header text;
 * formatPatchHeader inserts the name unchecked, so patchCanCarryName has to be asked first.
 */
#include "patch/patch_format.h"

#include "patch/control_text.h"

#include <cstdio>

namespace kx {

bool patchCanCarryName(std::string_view name)
{
    return !name.empty() && name.size() <= kMaxPatchNameLength && name.front() != ' ' && !holdsControlCharacter(name);
}

std::string formatPatchHeader(std::string_view name, std::uint32_t size, const LocalTime& t)
{
    std::string text = "*== TARGET_FILE ================\r\nFILENAME ";
    text.append(name);
    char rest[192];
    int n = std::snprintf(rest, sizeof rest,
                          "\r\n* FileSize: %u bytes\r\n* LastMod.: %.4d/%.2d/%.2d %.2d:%.2d:%.2d\r\n"
                          "*===============================\r\n",
                          unsigned(size), t.year, t.month, t.day, t.hour, t.minute, t.second);
    // snprintf answers the untruncated length, so it is capped at the 191 characters rest can
    // hold.
    if (n > 0)
        text.append(rest, std::size_t(n) < sizeof rest ? std::size_t(n) : sizeof rest - 1);
    return text;
}

} // namespace kx
