#pragma once
// Explicit little-endian access for packed records and file headers; records
// are never read or written by casting structs.

#include <cstdint>
#include <string_view>

namespace kx {

inline std::uint16_t readLe16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

inline std::uint32_t readLe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

inline void writeLe16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

inline void writeLe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

// UTF-16 units as little-endian bytes, two a unit, onto a string or a
// byte vector.
template <class Bytes> void appendLe16Units(Bytes& out, std::u16string_view units)
{
    using Byte = typename Bytes::value_type;
    for (char16_t u : units) {
        out.push_back(static_cast<Byte>(u & 0xFF));
        out.push_back(static_cast<Byte>(u >> 8));
    }
}

} // namespace kx
