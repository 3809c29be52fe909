#pragma once
// A clipboard in memory; a test can make it refuse to open, limit the memory
// a text may take, or see how often the private block was read.

#include "platform/clipboard.h"

#include <new>
#include <sys/mman.h>
#include <string>

namespace kx::test {

class MemoryClipboard : public Clipboard {
public:
    std::optional<std::vector<std::uint8_t>> block; // the private block, when offered
    std::optional<std::string> text;                // the plain text, when offered
    bool opens = true;
    std::optional<std::size_t> memoryAvailable; // set: a larger text cannot be prepared
    int blockReads = 0;

    bool hasPrivateBlock() override { return opens && block.has_value(); }
    std::optional<std::vector<std::uint8_t>> privateBlock() override
    {
        if (!opens)
            return std::nullopt;
        ++blockReads;
        return block;
    }
    bool setPrivateBlock(const std::vector<std::uint8_t>& b) override
    {
        if (!opens)
            return false;
        block = b;
        text.reset();
        return true;
    }
    char* prepareText(std::size_t capacity) override
    {
        pending_.clear();
        pending_.shrink_to_fit();
        if (memoryAvailable && capacity > *memoryAvailable)
            return nullptr;
        try {
            // A large text is laid in huge pages, as the system's own
            // allocation for the clipboard would be, so that filling it
            // costs what writing the bytes costs.
            pending_.reserve(capacity);
            adviseHugePages(pending_.data(), capacity);
            pending_.resize(capacity);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return pending_.data();
    }
    bool placeText(std::size_t length) override
    {
        std::string placed = std::move(pending_);
        pending_ = {};
        if (!opens)
            return false;
        placed.resize(std::min(length, placed.size()));
        text = std::move(placed);
        block.reset();
        return true;
    }

private:
    static void adviseHugePages(char* p, std::size_t n)
    {
        constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
        const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
        const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(kHuge - 1);
        if (to > from)
            ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }

    std::string pending_;
};

} // namespace kx::test
