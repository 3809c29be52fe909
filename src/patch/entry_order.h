#pragma once
// The order in which the engines visit a target's entries: by address, so
// that the file is read and written front to back in one sweep whatever
// order the patch lists them in. Entries for the same address keep their
// order in the patch, so the last one still wins when they are written.

#include "patch/patch_format.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kx {

// Indexes into `entries` of the target's entries, by address and then by
// their place in the patch; nothing when the memory for it cannot be had.
std::optional<std::vector<std::uint32_t>> entriesByAddress(const std::vector<PatchEntry>& entries,
                                                           const PatchTarget& target);

} // namespace kx
