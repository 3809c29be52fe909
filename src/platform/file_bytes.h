#pragma once
// The bytes of a whole open file in a fresh block: mapped privately under a
// read lease where the file system allows (nothing copied, no fresh memory,
// the file's pages shared until written), read in parallel parts otherwise.

#include "platform/byte_block.h"

#include <cstddef>

namespace kx::files {

enum class FileBytes { Ok, NoMemory, ReadFailed };

// `size` is the file's size as fstat gave it. On failure the block is empty.
// Mapped pages are read in at once, so that a read error is still reported
// as one; with `readLater` they are read when first touched.
FileBytes takeFileBytes(int fd, std::size_t size, ByteBlock& block, bool readLater = false);

// Off for tests of the plain read.
void setFileMappingForTesting(bool allowed);

} // namespace kx::files
