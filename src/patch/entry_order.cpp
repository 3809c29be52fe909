#include "patch/entry_order.h"

#include <algorithm>
#include <new>

namespace kx {

std::optional<std::vector<std::uint32_t>> entriesByAddress(const std::vector<PatchEntry>& entries,
                                                           const PatchTarget& target)
{
    try {
        std::vector<std::uint32_t> order(target.count);
        const PatchEntry* e = entries.data() + target.first;
        bool sorted = true;
        for (std::uint32_t i = 0; i < target.count; ++i) {
            order[i] = target.first + i;
            sorted = sorted && (i == 0 || e[i - 1].address <= e[i].address);
        }
        if (sorted)
            return order;
        // Address above, place in the patch below: one key per entry, all
        // different, so a plain sort gives the stable order.
        std::vector<std::uint64_t> keys(target.count);
        for (std::uint32_t i = 0; i < target.count; ++i)
            keys[i] = std::uint64_t(e[i].address) << 32 | i;
        std::sort(keys.begin(), keys.end());
        for (std::uint32_t i = 0; i < target.count; ++i)
            order[i] = target.first + std::uint32_t(keys[i]);
        return order;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace kx
