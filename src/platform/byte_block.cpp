#include "platform/byte_block.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace kx {
namespace {

std::size_t allocationLimit = 0;

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t pageSize()
{
    static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t roundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

void adviseHuge(void* p, std::size_t n)
{
    if (n >= kHugePage)
        madvise(p, n, MADV_HUGEPAGE);
}

} // namespace

void ByteBlock::setAllocationLimitForTesting(std::size_t limit) { allocationLimit = limit; }

ByteBlock::~ByteBlock() { release(); }

ByteBlock::ByteBlock(ByteBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, 0))
{
}

ByteBlock& ByteBlock::operator=(ByteBlock&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void ByteBlock::release()
{
    if (data_)
        munmap(data_, mapped_);
    data_ = nullptr;
    capacity_ = mapped_ = 0;
}

bool ByteBlock::resize(std::size_t size)
{
    if (size == 0)
        size = 1;
    if (allocationLimit != 0 && size > allocationLimit)
        return false;
    std::size_t want = roundUp(size, pageSize());
    if (want < size)
        return false;
    if (!data_) {
        void* p = mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return false;
        adviseHuge(p, want);
        data_ = static_cast<std::uint8_t*>(p);
        mapped_ = want;
        capacity_ = size;
        return true;
    }
    if (want != mapped_) {
        void* p = mremap(data_, mapped_, want, MREMAP_MAYMOVE);
        if (p == MAP_FAILED)
            return false;
        if (want > mapped_)
            adviseHuge(p, want);
        data_ = static_cast<std::uint8_t*>(p);
        mapped_ = want;
    }
    // Bytes past the capacity but inside the last page are kept zero, so that
    // a later growth hands out zeros there too.
    if (size < capacity_)
        std::memset(data_ + size, 0, mapped_ - size);
    capacity_ = size;
    return true;
}

} // namespace kx
