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

bool copyForBackup(int fromFolder, const std::string& from, int toFolder, const std::string& to)
{
    UniqueFd in = openRegularBeneath(fromFolder, from, O_RDONLY);
    struct stat src {};
    if (!in.valid() || ::fstat(in.get(), &src) != 0)
        return false;
    // Not truncated at the open: what is there is looked at first.
    UniqueFd out = openRegularBeneath(toFolder, to, O_WRONLY | O_CREAT, 0600);
    struct stat dst {};
    if (!out.valid() || ::fstat(out.get(), &dst) != 0)
        return false;
    if ((dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) || isReadOnlyMode(dst.st_mode) ||
        ::ftruncate(out.get(), 0) != 0)
        return false;
    std::vector<std::uint8_t> buffer(1 << 20);
    for (;;) {
        const ssize_t n = files::readSome(in.get(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!files::writeFully(out.get(), buffer.data(), std::size_t(n)))
            return false;
    }
    const timespec times[2] = {src.st_atim, src.st_mtim};
    bool ok = ::fchmod(out.get(), src.st_mode & 07777) == 0;
    ok = ::futimens(out.get(), times) == 0 && ok;
    return out.close() && ok;
}

namespace {
constexpr std::size_t kWindowSize = 1 << 16;
}

TargetWindow::TargetWindow(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

bool TargetWindow::load(std::uint64_t address)
{
    if (length_ != 0 && address >= start_ && address - start_ < length_)
        return true;
    if (!flush())
        return false;
    if (buffer_.empty())
        buffer_.resize(kWindowSize);
    start_ = address & ~std::uint64_t(kWindowSize - 1);
    const std::uint64_t left = size_ - start_;
    const std::size_t want = left < kWindowSize ? std::size_t(left) : kWindowSize;
    if (!files::readFullyAt(fd_, buffer_.data(), want, off_t(start_))) {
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
        size_ = address + 1;
        return true;
    }
    if (!load(address))
        return false;
    const std::size_t at = std::size_t(address - start_);
    buffer_[at] = value;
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
    dirtyLow_ = dirtyHigh_ = 0;
    return true;
}

} // namespace kx
