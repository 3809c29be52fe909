/*
 * Fills a block with a whole file, trying a mapping first and falling back to allocated memory and
 * a read.
 */
#include "platform/file_bytes.h"

#include "platform/files.h"

namespace kx::files {
namespace {
bool mappingAllowed = true;
} // namespace

void setFileMappingForTesting(bool allowed) { mappingAllowed = allowed; }

FileBytes takeFileBytes(int fd, std::size_t size, ByteBlock& block, bool readLater)
{
    block = ByteBlock();
    if (mappingAllowed && block.mapFile(fd, size, !readLater))
        return FileBytes::Ok;
    if (!block.resize(size))
        return FileBytes::NoMemory;
    if (!readFullyInParts(fd, block.data(), size)) {
        // Some parts may have been read already; the caller must not get them.
        block = ByteBlock();
        return FileBytes::ReadFailed;
    }
    return FileBytes::Ok;
}

} // namespace kx::files
