#pragma once
// How much memory the system can still give without swapping or killing
// anything, as it reports it: a large block that would need more is refused
// cleanly instead of being made and then killed for.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kx {

// MemAvailable of /proc/meminfo in bytes, or nothing when it cannot be read.
std::optional<std::uint64_t> availableMemory();

// The MemAvailable line of a /proc/meminfo text, in bytes.
std::optional<std::uint64_t> memAvailableOf(std::string_view meminfo);

} // namespace kx
