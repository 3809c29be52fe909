#pragma once
// File work of the patch engines: backup copies, sizes and times, and byte
// access to a target through one window of its content. Descriptors and
// folders are the platform's (platform/files.h).

#include "patch/patch_format.h"
#include "platform/files.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace kx {

using files::UniqueFd;

// The size of an open file, or nothing when it cannot be read.
std::optional<std::uint64_t> fileSize(int fd);

LocalTime toLocalTime(const timespec& t);

enum class CopyResult { Done, Failed, Stopped };

// Copies the file `from` below `fromFolder` to the name `to` in `toFolder`,
// neither through a link, with its permission bits and last-write time. The
// copy is written under a hidden temporary name beside it
// (".NAME.kestrix-backup-XXXXXX"), synced, and only then renamed over `to`:
// a copy under its name is always whole, and an earlier one stays until it
// is replaced whole. Refuses when `to` is `from` itself under another name,
// is read-only, or is no regular file. `goOn` is asked between blocks of a
// megabyte; false
// stops the copy (Stopped) and leaves `to` as it was. The folder's own entry
// is for the caller to sync (syncFolderAndAbove).
CopyResult copyForBackup(int fromFolder, const std::string& from, int toFolder, const std::string& to,
                         const std::function<bool()>& goOn = {});

// Syncs the open folder `folder` and each folder above it up to the root,
// so that the names leading to a new file survive a crash. A folder whose
// identity is in `synced` ends the walk (those above it were synced with
// it). False when a sync reports that the data may not be on the disk.
bool syncFolderAndAbove(int folder, std::set<std::pair<dev_t, ino_t>>& synced);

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
