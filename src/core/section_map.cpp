#include "core/section_map.h"

#include "core/little_endian.h"

namespace kx {
namespace {

// Where the fields of a PE32 image lie: from the start of the file, of the
// PE header, and of one section header.
constexpr std::int32_t kMinimumLength = 62;      // a shorter file has no map
constexpr std::int64_t kDosPeOffsetField = 0x3C; // low half used only
constexpr std::int64_t kPeSectionCount = 6;
constexpr std::int64_t kPeOptionalMagic = 24;
constexpr std::int64_t kPeImageBase = 52;
constexpr std::int64_t kPeSectionTable = 248;
constexpr std::int64_t kSectionHeaderSize = 40;
constexpr std::int64_t kSectionVirtualAddress = 12;
constexpr std::int64_t kSectionRawSize = 16;
constexpr std::int64_t kSectionRawOffset = 20;
constexpr std::uint16_t kMzSignature = 0x5A4D; // "MZ"
constexpr std::uint16_t kPeSignature = 0x4550; // "PE"
constexpr std::uint16_t kPe32Magic = 0x10B;

} // namespace

SectionMap buildSectionMap(const std::uint8_t* bytes, std::int32_t length)
{
    SectionMap map;
    if (length < kMinimumLength || readLe16(bytes) != kMzSignature)
        return map;
    // Only the low half of the DOS header's pointer is used.
    std::int64_t pe = readLe16(bytes + kDosPeOffsetField);
    if (pe + 8 > length)
        return map;
    std::int64_t n = readLe16(bytes + pe + kPeSectionCount);
    if (n > SectionMap::kMaxEntries - 1)
        n = SectionMap::kMaxEntries;
    if (pe + n * kSectionHeaderSize + kPeSectionTable > length || readLe16(bytes + pe) != kPeSignature || n == 0)
        return map;
    // The fixed offsets below hold for a PE32 optional header only; a PE32+
    // image would give wrong addresses, so it gets no map.
    if (readLe16(bytes + pe + kPeOptionalMagic) != kPe32Magic)
        return map;
    std::uint32_t imageBase = readLe32(bytes + pe + kPeImageBase);
    for (std::int64_t i = 0; i < n; ++i) {
        const std::uint8_t* h = bytes + pe + kPeSectionTable + kSectionHeaderSize * i;
        map.entries[std::size_t(i)] = {readLe32(h + kSectionRawOffset),
                                       std::uint32_t(readLe32(h + kSectionVirtualAddress) + imageBase),
                                       readLe32(h + kSectionRawSize)};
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
