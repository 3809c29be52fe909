#pragma once
// Read leases that keep a privately mapped file's pages the file as it was.
// A page of a private mapping that was never written still shows the file,
// so a writer could change the bytes underneath or, by shortening the file,
// make touching them fault. While a read lease is held, the kernel holds any
// open for writing or truncation (by another program or this one) and
// signals the main thread first; the range's bytes then move to pages of
// their own and the lease is given up, and only then does the writer go on.
// Only the main thread may write the bytes of a leased range.

#include <cstddef>

namespace kx::lease {

// Takes a read lease on the open, read-only `fd` for the range [at, at + size)
// that maps it. False when the file system or the file's owner refuses it,
// or too many are held; nothing is held then.
bool hold(int fd, void* at, std::size_t size);

// Moves the leased range to pages of its own now and gives the lease up, as
// a writer would make happen.
void detach(int fd);

// The range now ends at `size` (what follows is no longer the file's).
void shrink(int fd, std::size_t size);

// Forgets the lease before its range is unmapped and `fd` closed.
void forget(int fd);

} // namespace kx::lease
