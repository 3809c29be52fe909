#pragma once
// The patch file: what one line, one target section and a whole patch hold,
// and the exact text the creation engine writes.

#include "core/hex_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// One patch line: one byte of one target.
struct PatchEntry {
    std::uint32_t address = 0;
    std::uint8_t before = 0;
    std::uint8_t after = 0;
};

// One FILENAME section: its entries are entries[first, first + count).
struct PatchTarget {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::string name; // bytes as they stand in the patch, 1 to kMaxPatchNameLength
};

struct PatchSet {
    std::vector<PatchEntry> entries; // all targets' entries in line order
    std::vector<PatchTarget> targets;
};

inline constexpr std::size_t kMaxPatchNameLength = 259;
inline constexpr std::size_t kPatchLineLength = 17;
inline constexpr std::size_t kMaxPatchLineLength = 18;

struct LocalTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Whether a FILENAME line reads back as `name`: a line break ends it, the
// reader skips the blanks before it, and a control character in a name is
// refused before it could reach a terminal or a patch.
bool patchCanCarryName(std::string_view name);

// The five header lines naming one target. The size is printed unsigned:
// files of 2 GiB and more would otherwise show a negative size.
std::string formatPatchHeader(std::string_view name, std::uint32_t size, const LocalTime& lastWrite);

// Writes one entry line "AAAAAAAA: BB CC\r\n" at `out` (room for
// kMaxPatchLineLength bytes) and answers its length. Digits are converted
// directly because this runs once per differing byte. An address from
// 0xF0000000 up gets a leading "0": a line starting with "F" reads as a
// FILENAME line, so the bare eight digits would not read back.
inline std::size_t formatPatchLine(char* out, std::uint32_t address, std::uint8_t before, std::uint8_t after)
{
    std::size_t lead = 0;
    if (address >= 0xF0000000u)
        out[lead++] = '0';
    out += lead;
    writeHex8(out, address);
    out[8] = ':';
    out[9] = ' ';
    writeHex2(out + 10, before);
    out[12] = ' ';
    writeHex2(out + 13, after);
    out[15] = '\r';
    out[16] = '\n';
    return kPatchLineLength + lead;
}

} // namespace kx
