#pragma once
// Storage that fails beyond a limit, for as long as the guard lives.

#include "platform/byte_block.h"

#include <cstddef>

namespace kx::test {

struct AllocationLimit {
    explicit AllocationLimit(std::size_t limit) { ByteBlock::setAllocationLimitForTesting(limit); }
    ~AllocationLimit() { ByteBlock::setAllocationLimitForTesting(0); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
};

} // namespace kx::test
