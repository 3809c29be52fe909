#pragma once
// A clipboard in memory; a test can make it refuse to open, limit the memory
// a text may take, or see how often the private block was read.

#include "platform/clipboard.h"
#include "platform/huge_pages.h"

#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace kx::test {

// The text the clipboard holds, kept in the very block it was written into
// (a large text is neither copied nor first filled with zeros), read as a
// string_view.
class HeldText {
public:
    HeldText& operator=(std::string_view text)
    {
        std::unique_ptr<char[]> block(new char[text.size() + 1]);
        text.copy(block.get(), text.size());
        adopt(std::move(block), text.size());
        return *this;
    }
    void adopt(std::unique_ptr<char[]> block, std::size_t size)
    {
        block_ = std::move(block);
        view_ = std::string_view(block_.get(), size);
        held_ = true;
    }
    void reset()
    {
        block_.reset();
        view_ = {};
        held_ = false;
    }
    bool has_value() const { return held_; }
    explicit operator bool() const { return held_; }
    std::string_view operator*() const { return view_; }
    const std::string_view* operator->() const { return &view_; }
    friend bool operator==(const HeldText& a, std::string_view b) { return a.held_ && a.view_ == b; }
    friend void PrintTo(const HeldText& t, std::ostream* os)
    {
        if (t.held_)
            *os << '"' << t.view_ << '"';
        else
            *os << "(no text)";
    }

private:
    std::unique_ptr<char[]> block_;
    std::string_view view_;
    bool held_ = false;
};

class MemoryClipboard : public Clipboard {
public:
    std::optional<std::vector<std::uint8_t>> block; // the private block, when offered
    HeldText text;                                  // the plain text, when offered
    bool opens = true;
    std::optional<std::size_t> memoryAvailable; // set: a larger text cannot be prepared
    int blockReads = 0;
    std::optional<TextOnRequest> textOnRequest; // offered beside the block
    int textRenders = 0;                        // times that text was made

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
        textOnRequest.reset();
        return true;
    }
    bool setPrivateBlockWithText(const std::vector<std::uint8_t>& b, TextOnRequest made) override
    {
        if (!setPrivateBlock(b))
            return false;
        textOnRequest = made;
        return true;
    }
    // What another program asking for plain text gets: the text made from
    // the private block's bytes, or nothing when none is offered.
    std::optional<std::string> requestText()
    {
        if (!opens || !block || !textOnRequest || block->size() < 5)
            return std::nullopt;
        ++textRenders;
        const std::size_t n = block->size() - 5;
        std::string out(textOnRequest->capacity(n), '\0');
        out.resize(textOnRequest->write(out.data(), block->data() + 4, n));
        return out;
    }
    char* prepareText(std::size_t capacity) override
    {
        pending_.reset();
        if (memoryAvailable && capacity > *memoryAvailable)
            return nullptr;
        // Left as the system gives it, as a clipboard's own block would be:
        // nothing is touched before the text is written.
        pending_.reset(new (std::nothrow) char[capacity + 1]);
        if (pending_)
            adviseHugePages(pending_.get(), capacity); // as the real clipboard does
        return pending_.get();
    }
    bool placeText(std::size_t length) override
    {
        std::unique_ptr<char[]> placed = std::move(pending_);
        if (!opens || !placed)
            return false;
        text.adopt(std::move(placed), length);
        block.reset();
        textOnRequest.reset();
        return true;
    }

private:
    std::unique_ptr<char[]> pending_;
};

} // namespace kx::test
