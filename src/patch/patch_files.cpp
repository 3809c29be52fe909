/*
 * Copies a target into a backup folder, syncs folders up to the root, and reads and patches single
 * bytes of an open file through a buffered window. A copy is built under a temporary name and
 * takes its final name only when complete. The window holds one aligned block and the range of it
 * that was changed; moving to another block writes that range out first. Changes left in the
 * window reach the file only through flush(), so the caller must call it after the last write.
 */
#include "patch/patch_files.h"

#include "patch/beneath.h"
#include "platform/files.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {

std::optional<std::uint64_t> fileSize(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0)
        return std::nullopt;
    return std::uint64_t(st.st_size);
}

LocalTime toLocalTime(const timespec& t)
{
    std::tm tm{};
    time_t secs = t.tv_sec;
    if (!::localtime_r(&secs, &tm))
        return LocalTime{};
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

namespace {

// A sync failed in a way that means the data may not have reached the disk;
// other failures (a file system that does not sync folders) are no loss.
bool syncLost() { return errno == EIO || errno == ENOSPC || errno == EDQUOT; }

// Creates a new hidden file for the copy of `to` in `folder`, answering its
// name in `name`.
UniqueFd createTemporary(int folder, const std::string& to, std::string& name)
{
    name = files::decoratedName(".", to, ".kestrix-backup");
    // Only a name already taken is worth another try; any other error would come back each time,
    // so it is returned at once as an invalid descriptor.
    for (int attempt = 0; attempt < 100; ++attempt) {
        files::fillTemporaryName(name);
        UniqueFd fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.valid() || errno != EEXIST)
            return fd;
    }
    return UniqueFd();
}

} // namespace

CopyResult copyForBackup(int fromFolder, const std::string& from, int toFolder, const std::string& to,
                         const std::function<bool()>& goOn)
{
    UniqueFd in = openRegularBeneath(fromFolder, from, O_RDONLY);
    struct stat src {};
    if (!in.valid() || ::fstat(in.get(), &src) != 0)
        return CopyResult::Failed;
    // What stands under the name is looked at, never opened: a link there
    // is refused, not followed.
    struct stat dst {};
    if (::fstatat(toFolder, to.c_str(), &dst, AT_SYMLINK_NOFOLLOW) == 0) {
        // Matching device and inode mean both names are one file, and the rename would then
        // replace the source's own entry.
        if (!S_ISREG(dst.st_mode) || (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) ||
            isReadOnlyMode(dst.st_mode))
            return CopyResult::Failed;
    } else if (errno != ENOENT) {
        return CopyResult::Failed;
    }
    std::string temporary;
    UniqueFd out = createTemporary(toFolder, to, temporary);
    if (!out.valid())
        return CopyResult::Failed;
    CopyResult result = CopyResult::Done;
    std::vector<std::uint8_t> buffer(1 << 20);
    // With full reads, a file of 2.5 MiB asks goOn twice, after 1 MiB and after 2 MiB.
    for (std::uint64_t copied = 0;;) {
        // Asked between blocks only: a small file is copied without a pump.
        if (copied > 0 && copied < std::uint64_t(src.st_size) && goOn && !goOn()) {
            result = CopyResult::Stopped;
            break;
        }
        const ssize_t n = files::readSome(in.get(), buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0 || !files::writeFully(out.get(), buffer.data(), std::size_t(n))) {
            result = CopyResult::Failed;
            break;
        }
        copied += std::uint64_t(n);
    }
    if (result == CopyResult::Done) {
        const timespec times[2] = {src.st_atim, src.st_mtim};
        // The order matters: times are set after the last write, which would change them again,
        // and the data is synced before the rename, so the final name never stands for a partial
        // copy.
        if (::fchmod(out.get(), src.st_mode & 07777) != 0 || ::futimens(out.get(), times) != 0 ||
            ::fsync(out.get()) != 0 || !out.close() ||
            ::renameat(toFolder, temporary.c_str(), toFolder, to.c_str()) != 0)
            result = CopyResult::Failed;
    }
    if (result != CopyResult::Done)
        (void)::unlinkat(toFolder, temporary.c_str(), 0);
    return result;
}

// Climbs through ".." and stops at the first folder already in `synced`, since those above it were
// handled on an earlier climb. The root ends the climb too, its ".." being itself.
bool syncFolderAndAbove(int folder, std::set<std::pair<dev_t, ino_t>>& synced)
{
    UniqueFd at(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    while (at.valid()) {
        struct stat st {};
        if (::fstat(at.get(), &st) != 0 || !synced.emplace(st.st_dev, st.st_ino).second)
            return true;
        if (::fsync(at.get()) != 0 && syncLost())
            return false;
        at = UniqueFd(::openat(at.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    return true; // a folder above that cannot be opened is not ours to sync
}

namespace {
constexpr std::size_t kWindowSize = 1 << 16;
}

TargetWindow::TargetWindow(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

// Makes the window cover `address`, which must be below size_; otherwise the subtraction for
// `left` could wrap.
bool TargetWindow::load(std::uint64_t address)
{
    if (length_ != 0 && address >= start_ && address - start_ < length_)
        return true;
    if (!flush())
        return false;
    if (buffer_.empty())
        buffer_.resize(kWindowSize);
    // Rounds down to a multiple of 64 KiB: address 0x12345 gives start_ 0x10000 and buffer index
    // 0x2345.
    start_ = address & ~std::uint64_t(kWindowSize - 1);
    const std::uint64_t left = size_ - start_;
    const std::size_t want = left < kWindowSize ? std::size_t(left) : kWindowSize;
    if (!files::readFullyAt(fd_, buffer_.data(), want, off_t(start_))) {
        // An empty window makes the next call read again instead of trusting a half-filled buffer.
        length_ = 0;
        return false;
    }
    length_ = want;
    dirtyLow_ = dirtyHigh_ = 0;
    return true;
}

bool TargetWindow::readByte(std::uint64_t address, std::uint8_t& out)
{
    if (address >= size_ || !load(address))
        return false;
    out = buffer_[std::size_t(address - start_)];
    return true;
}

bool TargetWindow::writeByte(std::uint64_t address, std::uint8_t value)
{
    if (address >= size_) {
        // Growth goes straight to the file, after what the window holds.
        if (!flush())
            return false;
        if (!files::writeFullyAt(fd_, &value, 1, off_t(address)))
            return false;
        // length_ stays as it was, so a later access to the new byte misses the window and reloads
        // it from the file.
        size_ = address + 1;
        return true;
    }
    if (!load(address))
        return false;
    const std::size_t at = std::size_t(address - start_);
    buffer_[at] = value;
    // Equal bounds mean nothing is dirty. Otherwise the range widens to span both places: writes
    // at 5 and 9 give 5 to 10, and the unchanged bytes between are rewritten with the values
    // loaded.
    if (dirtyLow_ == dirtyHigh_) {
        dirtyLow_ = at;
        dirtyHigh_ = at + 1;
    } else {
        dirtyLow_ = std::min(dirtyLow_, at);
        dirtyHigh_ = std::max(dirtyHigh_, at + 1);
    }
    return true;
}

bool TargetWindow::flush()
{
    if (dirtyHigh_ > dirtyLow_ &&
        !files::writeFullyAt(fd_, buffer_.data() + dirtyLow_, dirtyHigh_ - dirtyLow_, off_t(start_ + dirtyLow_)))
        return false;
    // Reached only after success; a failed write keeps the range, so the changes still count as
    // unwritten.
    dirtyLow_ = dirtyHigh_ = 0;
    return true;
}

} // namespace kx
