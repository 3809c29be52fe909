#pragma once
// File services the logic needs beyond the standard library: whole reads
// into caller storage, safe replacement on save, attributes and times.
// Paths are native byte strings (UTF-8 on the desktops we run on).

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace kx::files {

struct Attributes {
    bool isDirectory = false;
    bool readOnly = false; // no write permission bit for anyone
    bool hidden = false;   // the name starts with "."
    std::uint64_t size = 0;
    timespec modified{};
};

// Attributes of an existing file or folder (symlinks followed); nothing when
// the path names nothing.
std::optional<Attributes> attributes(const std::string& path);

bool exists(const std::string& path);

// True for an existing file whose mode grants write permission to nobody.
// Decided on the mode bits, so that it holds for root as well.
bool isReadOnly(const std::string& path);

// Writes `size` bytes so that the file named `path` holds exactly them. An
// existing file is replaced through a temporary file in the same folder and
// one rename, keeping its permission bits; in place only where a rename would
// break its identity (several hard links) or the folder is not writable. A
// read-only file is never written. A new file gets `newFileMode` less the
// umask. Any failure leaves the old file as it was.
bool writeWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size,
                    unsigned newFileMode = 0666);

// Reads exactly `size` bytes from the open descriptor, retrying short reads.
bool readFully(int fd, std::uint8_t* into, std::size_t size);
bool writeFully(int fd, const std::uint8_t* from, std::size_t size);

} // namespace kx::files
