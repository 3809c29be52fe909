#include "platform/byte_block.h"

#include "platform/file_lease.h"
#include "platform/huge_pages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif

namespace kx {
namespace {

std::size_t allocationLimit = 0;

// Address space reserved for each block: room for the largest document, so
// that growing never moves it.
constexpr std::size_t kReservation = std::size_t(2) << 30;

std::size_t pageSize()
{
    static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t roundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

} // namespace

void ByteBlock::setAllocationLimitForTesting(std::size_t limit) { allocationLimit = limit; }

ByteBlock::~ByteBlock() { release(); }

ByteBlock::ByteBlock(ByteBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, 0)), reserved_(std::exchange(other.reserved_, 0)),
      leaseFd_(std::exchange(other.leaseFd_, -1))
{
}

ByteBlock& ByteBlock::operator=(ByteBlock&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
        reserved_ = std::exchange(other.reserved_, 0);
        leaseFd_ = std::exchange(other.leaseFd_, -1);
    }
    return *this;
}

void ByteBlock::unmapFile()
{
    if (leaseFd_ < 0)
        return;
    lease::forget(leaseFd_);
    ::close(leaseFd_);
    leaseFd_ = -1;
}

void ByteBlock::letGoOfChangedFile()
{
    if (leaseFd_ < 0)
        return;
    struct stat st {};
    const bool removed = ::fstat(leaseFd_, &st) == 0 && st.st_nlink == 0;
    if (!removed && ::fcntl(leaseFd_, F_GETLEASE) == F_RDLCK)
        return;
    lease::detach(leaseFd_);
    unmapFile();
}

void ByteBlock::release()
{
    unmapFile();
    if (data_)
        munmap(data_, reserved_);
    data_ = nullptr;
    capacity_ = mapped_ = reserved_ = 0;
}

bool ByteBlock::mapFirst(std::size_t want)
{
    // The address range is reserved (no memory behind it, nothing counted
    // against the commit limit) so that the block grows in place and is
    // never moved; where even the reservation is refused (a tight address
    // space limit), just what is asked is mapped.
    const std::size_t reserve = std::max(want, kReservation);
    void* p = mmap(nullptr, reserve, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED) {
        if (mprotect(p, want, PROT_READ | PROT_WRITE) != 0) {
            munmap(p, reserve);
            return false;
        }
        reserved_ = reserve;
    } else {
        p = mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return false;
        reserved_ = want;
    }
    adviseHugePages(p, want);
    data_ = static_cast<std::uint8_t*>(p);
    mapped_ = want;
    return true;
}

bool ByteBlock::mapFile(int fd, std::size_t size, bool readNow)
{
    if (data_ || size == 0 || (allocationLimit != 0 && size > allocationLimit))
        return false;
    const std::size_t want = roundUp(size, pageSize());
    if (want > kReservation)
        return false;
    void* p = mmap(nullptr, kReservation, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return false;
    // The lease lasts until the last descriptor of the open file is closed:
    // the block keeps one of its own.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    bool ok = own >= 0 && mmap(p, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, own, 0) != MAP_FAILED &&
              lease::hold(own, p, want);
    // Once the lease holds, the size cannot change: it must still be the
    // caller's, or a page past the end would fault.
    // Read in now, a read error can still be answered by reading the file
    // the plain way (which then reports it).
    struct stat after {};
    if (ok && (::fstat(own, &after) != 0 || std::uint64_t(after.st_size) != size ||
               (readNow && ::madvise(p, want, MADV_POPULATE_READ) != 0 && errno != EINVAL))) {
        lease::forget(own);
        ok = false;
    }
    if (!ok) {
        if (own >= 0)
            ::close(own);
        munmap(p, kReservation);
        return false;
    }
    data_ = static_cast<std::uint8_t*>(p);
    capacity_ = size;
    mapped_ = want;
    reserved_ = kReservation;
    leaseFd_ = own;
    return true;
}

bool ByteBlock::remap(std::size_t want)
{
    if (want <= reserved_) {
        if (want > mapped_) {
            // No huge pages for growth: edits touch it a little at a time,
            // and a huge page's fault can stall for milliseconds while the
            // kernel compacts memory for it.
            if (mprotect(data_ + mapped_, want - mapped_, PROT_READ | PROT_WRITE) != 0)
                return false;
        } else if (reserved_ == mapped_) {
            // No reservation behind the block (it was refused): the mapping
            // itself shrinks, so that it stays one piece a later growth can
            // move.
            if (mremap(data_, mapped_, want, 0) == MAP_FAILED)
                return false;
            reserved_ = want;
        } else {
            // Fresh reserved pages in place of the released ones: their
            // memory goes back and a later growth reads zeros there.
            if (leaseFd_ >= 0)
                lease::shrink(leaseFd_, want);
            if (mmap(data_ + want, mapped_ - want, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED,
                     -1, 0) == MAP_FAILED)
                return false;
        }
        mapped_ = want;
        return true;
    }
    // Past the reservation: the mapped part moves to a place of its own size.
    // (A mapped file's block never gets here: it is never larger than its
    // reservation.)
    if (reserved_ > mapped_)
        munmap(data_ + mapped_, reserved_ - mapped_);
    reserved_ = mapped_;
    void* p = mremap(data_, mapped_, want, MREMAP_MAYMOVE);
    if (p == MAP_FAILED)
        return false;
    data_ = static_cast<std::uint8_t*>(p);
    mapped_ = reserved_ = want;
    return true;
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
        if (!mapFirst(want))
            return false;
        capacity_ = size;
        return true;
    }
    if (want != mapped_ && !remap(want))
        return false;
    // Bytes past the capacity but inside the last page are kept zero, so that
    // a later growth hands out zeros there too.
    if (size < capacity_)
        std::memset(data_ + size, 0, mapped_ - size);
    capacity_ = size;
    return true;
}

} // namespace kx
