#pragma once
// The one open file, wholly in memory as one contiguous block of bytes.

#include "core/section_map.h"
#include "platform/byte_block.h"

#include <cstdint>
#include <string>

namespace kx {

// The storage's first size, and the step by which typing grows it.
inline constexpr std::int32_t kStorageStep = 1024;

struct Document {
    ByteBlock storage;                // capacity() >= length
    std::int32_t length = 0;          // signed 32-bit, as every size of the document
    std::string path;                 // empty for an untitled document
    std::string pendingPath;          // what the next load or save uses
    std::int32_t modifiedBalance = 0; // modified while not 0
    bool editProhibited = false;
    std::string initialDir; // where the file dialogs start
    SectionMap sectionMap;

    Document() { storage.resize(kStorageStep); }

    std::uint8_t* bytes() { return storage.data(); }
    const std::uint8_t* bytes() const { return storage.data(); }
    std::int32_t capacity() const { return std::int32_t(storage.capacity()); }
    bool isModified() const { return modifiedBalance != 0; }
    bool isUntitled() const { return path.empty(); }

    // Sets the capacity to exactly `size` bytes (0 is taken as 1), keeping the
    // bytes. On failure nothing changes.
    bool resizeStorage(std::int32_t size) { return size >= 0 && storage.resize(std::size_t(size)); }
};

} // namespace kx
