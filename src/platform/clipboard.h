#pragma once
// The system clipboard as the editor uses it: a private block that only this
// program reads (count, bytes, 0) and plain text for other programs. Each
// call opens the clipboard for its own moment only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Whether the private block is offered; false when the clipboard cannot be read.
    virtual bool hasPrivateBlock() = 0;
    // One reading of the private block, or nothing when there is none.
    virtual std::optional<std::vector<std::uint8_t>> privateBlock() = 0;
    // Replaces the clipboard's contents; false when the clipboard cannot be opened.
    virtual bool setPrivateBlock(const std::vector<std::uint8_t>& block) = 0;
    // UTF-8 text.
    virtual bool setText(const std::string& utf8) = 0;
};

} // namespace kx
