#pragma once
// One growable, contiguous, zero-initialised block of bytes: the storage of
// the document and of the journal stacks. Backed by anonymous mappings in an
// address range reserved up front, so that growth neither copies nor moves
// the bytes (past the reservation it moves pages, never copies them), and
// fresh memory comes from the kernel already zeroed (with huge pages where
// the kernel allows, which keeps the page faults of a large load few). A
// block can also start as a private mapping of a file: its pages are the
// file's own until written, so opening a large file neither copies it nor
// asks for fresh memory; a read lease keeps those pages what the file was.

#include <cstddef>
#include <cstdint>

namespace kx {

class ByteBlock {
public:
    ByteBlock() = default;
    ~ByteBlock();
    ByteBlock(const ByteBlock&) = delete;
    ByteBlock& operator=(const ByteBlock&) = delete;
    ByteBlock(ByteBlock&& other) noexcept;
    ByteBlock& operator=(ByteBlock&& other) noexcept;

    // Sets the capacity to exactly `size` bytes (0 is taken as 1). The bytes up
    // to the smaller of the old and new sizes survive; new bytes read 0. On
    // failure the block is left exactly as it was.
    bool resize(std::size_t size);

    // Starts an empty block as the first `size` bytes of the open, read-only
    // file, mapped privately under a read lease (file_lease.h). False, and
    // the block still empty, where the lease or the mapping is refused, or
    // when `readNow` asks for the pages to be read in at once and a read
    // fails. Pages not read in now are read when first touched.
    bool mapFile(int fd, std::size_t size, bool readNow);

    // True while pages may still be shared with a mapped file.
    bool mapsFile() const { return leaseFd_ >= 0; }

    // Lets the mapped file go once it no longer holds the bytes: written
    // (the lease broken, the bytes already moved) or left without a name (a
    // save replaced it; the bytes still shared move first), so that its
    // disk space is freed.
    void letGoOfChangedFile();

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }

    // A limit for tests that must see an allocation fail; 0 means none.
    static void setAllocationLimitForTesting(std::size_t limit);

private:
    void release();
    void unmapFile();
    bool mapFirst(std::size_t want);
    bool remap(std::size_t want);

    std::uint8_t* data_ = nullptr;
    std::size_t capacity_ = 0; // what the owner asked for
    std::size_t mapped_ = 0;   // what is mapped: capacity_ rounded up to pages
    std::size_t reserved_ = 0; // the address range held, mapped_ or more
    int leaseFd_ = -1;         // the mapped file while its lease is held
};

} // namespace kx
