#pragma once
// The system clipboard as the editor uses it: a private block that only this
// program reads (count, bytes, 0) and plain text for other programs. Each
// call opens the clipboard for its own moment only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace kx {

// How the text offered beside a private block is made from its n bytes:
// `capacity` is the room it takes at most, `write` fills that room and
// answers the text's length.
struct TextOnRequest {
    std::size_t (*capacity)(std::size_t n) = nullptr;
    std::size_t (*write)(char* out, const std::uint8_t* bytes, std::size_t n) = nullptr;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Whether the private block is offered; false when the clipboard cannot be read.
    virtual bool hasPrivateBlock() = 0;
    // One reading of the private block, or nothing when there is none.
    virtual std::optional<std::vector<std::uint8_t>> privateBlock() = 0;
    // Replaces the clipboard's contents; false when the clipboard cannot be opened.
    virtual bool setPrivateBlock(const std::vector<std::uint8_t>& block) = 0;
    // The private block, with plain text beside it for other programs that
    // is made from the block's bytes only when one of them asks for it.
    virtual bool setPrivateBlockWithText(const std::vector<std::uint8_t>& block, TextOnRequest text)
    {
        (void)text;
        return setPrivateBlock(block);
    }

    // Text is handed over in the block the clipboard keeps, so that a large
    // text is made once: prepareText gives room for `capacity` bytes of UTF-8,
    // or null when that much memory cannot be had (the block cannot be made,
    // or the system reports less memory available); the caller fills it and
    // placeText puts its first `length` bytes on the clipboard, replacing its
    // contents, or answers false when the clipboard cannot be opened. The
    // room is gone after placeText, and a later prepareText drops it too.
    virtual char* prepareText(std::size_t capacity) = 0;
    virtual bool placeText(std::size_t length) = 0;

    // UTF-8 text in one call; false when it could not be placed.
    bool setText(std::string_view utf8)
    {
        char* room = prepareText(utf8.size());
        if (!room)
            return false;
        if (!utf8.empty())
            std::memcpy(room, utf8.data(), utf8.size());
        return placeText(utf8.size());
    }
};

} // namespace kx
