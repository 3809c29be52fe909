#pragma once
// A clipboard in memory; a test can make it refuse to open, or see how often
// the private block was read.

#include "platform/clipboard.h"

namespace kx::test {

class MemoryClipboard : public Clipboard {
public:
    std::optional<std::vector<std::uint8_t>> block; // the private block, when offered
    std::optional<std::string> text;                // the plain text, when offered
    bool opens = true;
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
    bool setText(const std::string& utf8) override
    {
        if (!opens)
            return false;
        text = utf8;
        block.reset();
        return true;
    }
};

} // namespace kx::test
