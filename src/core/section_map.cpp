#include "core/section_map.h"

#include "core/little_endian.h"

namespace kx {

SectionMap buildSectionMap(const std::uint8_t* bytes, std::int32_t length)
{
    SectionMap map;
    if (length <= 61 || bytes[0] != 0x4D || bytes[1] != 0x5A)
        return map;
    // Only the low half of the DOS header's pointer is used.
    std::int64_t pe = readLe16(bytes + 0x3C);
    if (pe + 8 > length)
        return map;
    std::int64_t n = readLe16(bytes + pe + 6);
    if (n > 255)
        n = 256;
    if (pe + n * 40 + 248 > length || readLe16(bytes + pe) != 0x4550 || n == 0)
        return map;
    // The fixed offsets below hold for a PE32 optional header only; a PE32+
    // image would give wrong addresses, so it gets no map.
    if (readLe16(bytes + pe + 24) != 0x10B)
        return map;
    std::uint32_t imageBase = readLe32(bytes + pe + 52);
    for (std::int64_t i = 0; i < n; ++i) {
        const std::uint8_t* h = bytes + pe + 248 + 40 * i;
        map.entries[std::size_t(i)] = {readLe32(h + 20), std::uint32_t(readLe32(h + 12) + imageBase),
                                       readLe32(h + 16)};
    }
    map.sectionCount = std::int32_t(n);
    return map;
}

std::optional<std::uint32_t> SectionMap::offsetToAddress(std::uint32_t o) const
{
    for (std::int32_t i = 0; i < sectionCount; ++i) {
        const SectionEntry& e = entries[std::size_t(i)];
        // The end is the 32-bit sum: a section that runs to 2^32 or past it ends low.
        if (e.rawSize != 0 && e.rawOffset <= o && o < std::uint32_t(e.rawOffset + e.rawSize))
            return std::uint32_t(e.memoryAddress + (o - e.rawOffset));
    }
    return std::nullopt;
}

std::optional<std::uint32_t> SectionMap::addressToOffset(std::uint32_t a) const
{
    for (std::int32_t i = 0; i < sectionCount; ++i) {
        const SectionEntry& e = entries[std::size_t(i)];
        if (e.rawSize != 0 && e.memoryAddress <= a && a < std::uint32_t(e.memoryAddress + e.rawSize))
            return std::uint32_t(a - e.memoryAddress + e.rawOffset);
    }
    return std::nullopt;
}

} // namespace kx
