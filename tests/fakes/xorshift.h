#pragma once
// A small, seeded pseudo-random generator (xorshift64) for test and
// benchmark data: the same seed gives the same bytes on every machine.

#include <cstdint>

namespace kx::test {

class Xorshift {
public:
    explicit constexpr Xorshift(std::uint64_t seed) : x_(seed) {}
    std::uint64_t operator()()
    {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 7;
        x_ ^= x_ << 17;
        return x_;
    }

private:
    std::uint64_t x_;
};

} // namespace kx::test
