#pragma once
// The section table of a Win32 executable, read from its header at load, so
// that file offsets and memory addresses can be translated both ways.

#include <array>
#include <cstdint>
#include <optional>

namespace kx {

struct SectionEntry {
    std::uint32_t rawOffset = 0;     // PointerToRawData
    std::uint32_t memoryAddress = 0; // ImageBase + VirtualAddress
    std::uint32_t rawSize = 0;       // SizeOfRawData
};

struct SectionMap {
    static constexpr int kMaxEntries = 256;

    std::int32_t sectionCount = -1; // -1: no map
    std::array<SectionEntry, kMaxEntries> entries{};

    bool exists() const { return sectionCount != -1; }
    std::optional<std::uint32_t> offsetToAddress(std::uint32_t offset) const;
    std::optional<std::uint32_t> addressToOffset(std::uint32_t address) const;
};

SectionMap buildSectionMap(const std::uint8_t* bytes, std::int32_t length);

} // namespace kx
