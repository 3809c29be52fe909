#pragma once
// A clipboard in memory; a test can make it refuse to open, limit the memory
// a text may take, or see how often the private block was read.

#include "platform/clipboard.h"

#include <new>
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
    std::string pending_;
};

} // namespace kx::test
