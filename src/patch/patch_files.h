#pragma once
// File work of the patch engines: backup copies, sizes and times, and byte
// access to a target through one window of its content. Descriptors and
// folders are the platform's (platform/files.h).

#include "patch/patch_format.h"
#include "platform/files.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace kx {

using files::UniqueFd;

// The size of an open file, or nothing when it cannot be read.
std::optional<std::uint64_t> fileSize(int fd);

LocalTime toLocalTime(const timespec& t);

// Copies the file `from` below `fromFolder` to `to` below `toFolder`, neither
// through a link, replacing an existing copy, with its permission bits and
// last-write time. Refuses when `to` is `from` itself under another name
// (which would truncate the original), is read-only, or is no regular file.
bool copyForBackup(int fromFolder, const std::string& from, int toFolder, const std::string& to);

// Byte access to an open target through a window of its content, so that a
// patch of a million entries costs a few thousand system calls instead of
// two per entry. Writes land in the window and reach the file at flush(),
// in entry order; a write at or past the end grows the file at once, the
// gap reading as zeros.
class TargetWindow {
public:
    TargetWindow(int fd, std::uint64_t size);

    std::uint64_t size() const { return size_; }
    bool readByte(std::uint64_t address, std::uint8_t& out);
    bool writeByte(std::uint64_t address, std::uint8_t value);
    // Writes what the window holds changed; false on a write failure.
    bool flush();

private:
    bool load(std::uint64_t address);

    int fd_;
    std::uint64_t size_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t start_ = 0;
    std::size_t length_ = 0; // 0: nothing loaded
    std::size_t dirtyLow_ = 0;
    std::size_t dirtyHigh_ = 0; // dirtyLow_ == dirtyHigh_: nothing to write
};

} // namespace kx
