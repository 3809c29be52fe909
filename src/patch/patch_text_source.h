#pragma once
// Where the application reads a patch text from, block by block: the text
// typed into the direct-input box, a stream, or a patch file. The reader
// feeds every source through one loop.

#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// How much of a stream or file is read and fed at a time.
inline constexpr std::size_t kPatchBlock = 2048;

struct PatchBlock {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    bool endsWithNul = false; // a direct-input text ends with a NUL after these bytes
    bool last = false;
};

enum class BlockRead { Block, Failed, Cancelled };

class PatchTextSource {
public:
    virtual ~PatchTextSource() = default;
    // Bytes in all, NULs included; 0 when not known (a pipe).
    virtual std::uint64_t total() const = 0;
    virtual BlockRead next(PatchBlock& block) = 0;
};

// The whole text as one block, however long, with the NUL that ends it.
class DirectTextSource : public PatchTextSource {
public:
    explicit DirectTextSource(std::string_view text) : text_(text) {}
    std::uint64_t total() const override { return text_.size() + 1; }
    BlockRead next(PatchBlock& block) override;

private:
    std::string_view text_;
};

// A stream, in blocks as it arrives: never held whole. Its end is a NUL, as a
// direct-input text's is. An interrupted read asks keepGoing whether to retry.
class StreamSource : public PatchTextSource {
public:
    StreamSource(int fd, std::function<bool()> keepGoing);
    std::uint64_t total() const override { return total_; }
    BlockRead next(PatchBlock& block) override;

private:
    int fd_;
    std::function<bool()> keepGoing_;
    std::uint64_t total_ = 0;
    std::vector<std::uint8_t> buffer_;
};

// A patch file of a known, non-zero size, in blocks.
class FileSource : public PatchTextSource {
public:
    FileSource(files::UniqueFd fd, std::uint64_t size) : fd_(std::move(fd)), size_(size), buffer_(kPatchBlock) {}
    std::uint64_t total() const override { return size_; }
    BlockRead next(PatchBlock& block) override;

private:
    files::UniqueFd fd_;
    std::uint64_t size_;
    std::uint64_t done_ = 0;
    std::vector<std::uint8_t> buffer_;
};

} // namespace kx
