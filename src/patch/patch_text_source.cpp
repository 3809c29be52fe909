/*
 * Hands patch text to a reader one block per next() call, from memory, a descriptor or a file of
 * known size. The reader calls until a block is marked last; a block's bytes stay valid only until
 * the next call, since the buffer is reused.
 */
#include "patch/patch_text_source.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {

BlockRead DirectTextSource::next(PatchBlock& block)
{
    block.data = reinterpret_cast<const std::uint8_t*>(text_.data());
    block.size = text_.size();
    block.endsWithNul = true;
    block.last = true;
    return BlockRead::Block;
}

StreamSource::StreamSource(int fd, std::function<bool()> keepGoing)
    : fd_(fd), keepGoing_(std::move(keepGoing)), buffer_(kPatchBlock)
{
    struct stat st {};
    // The extra 1 counts the end NUL: a 2,048-byte file totals 2,049.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0)
        total_ = std::uint64_t(st.st_size) + 1;
}

BlockRead StreamSource::next(PatchBlock& block)
{
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) {
            if (!keepGoing_())
                return BlockRead::Cancelled;
            continue;
        }
        if (n < 0)
            return BlockRead::Failed;
        block.data = buffer_.data();
        block.size = std::size_t(n);
        // A read of 0 bytes is the end, given as an empty last block.
        block.last = block.endsWithNul = n == 0;
        return BlockRead::Block;
    }
}

BlockRead FileSource::next(PatchBlock& block)
{
    // The last block may be short: 5,000 bytes come as 2,048, 2,048 and 904.
    const std::size_t n = std::size_t(std::min<std::uint64_t>(size_ - done_, kPatchBlock));
    if (!files::readFully(fd_.get(), buffer_.data(), n))
        return BlockRead::Failed;
    done_ += n;
    block.data = buffer_.data();
    block.size = n;
    block.endsWithNul = false;
    block.last = done_ >= size_;
    return BlockRead::Block;
}

} // namespace kx
