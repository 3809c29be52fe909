#pragma once
// The flag word stored as "InitialStatus": switches of the program packed
// with the character-code mode and the search method.

#include <cstdint>

namespace kx {

namespace status {
inline constexpr std::uint32_t kDefault = 0x0001E800;
inline constexpr std::uint32_t OpenEditProhibited = 0x100;
inline constexpr std::uint32_t PatDirectExecute = 0x200;
inline constexpr std::uint32_t ShowMemoryAddress = 0x20000;
} // namespace status

struct StatusFlags {
    std::uint32_t value = status::kDefault;
    bool has(std::uint32_t bit) const { return (value & bit) != 0; }
    void set(std::uint32_t bit, bool on) { value = on ? (value | bit) : (value & ~bit); }
};

} // namespace kx
