/*
 * Shrinks a block to 2 MiB bounds and passes that range to madvise, ignoring the result because it
 * is only advice.
 */
#include "platform/huge_pages.h"

#include <cstdint>
#include <sys/mman.h>

namespace kx {

void adviseHugePages(void* p, std::size_t n)
{
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(p);
    // 3 MiB starting at 1 MiB gives from = 2 MiB and to = 4 MiB.
    const std::uintptr_t from = (start + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t to = (start + n) & ~(kHuge - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace kx
