#include "platform/read_ahead.h"

#include "platform/file_bytes.h"
#include "platform/files.h"

#include <fcntl.h>
#include <limits>
#include <system_error>
#include <utility>

namespace kx {
namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

ReadAhead::ReadAhead(std::string path) : path_(std::move(path))
{
    try {
        thread_ = std::thread([this] { read(); });
    } catch (const std::system_error&) {
        ready_ = true; // no thread: the load reads the file itself
    }
}

ReadAhead::~ReadAhead()
{
    if (thread_.joinable())
        thread_.join();
}

void ReadAhead::read()
{
    {
        files::UniqueFd fd = files::openRegularFile(path_, O_RDONLY, &st_);
        const std::size_t size = std::size_t(st_.st_size);
        struct stat after {};
        // The times after the read: a change while it ran shows in them.
        // Mapped pages are read when first shown: reading them all in here
        // would slow the window's start-up on the other thread.
        if (fd && std::uint64_t(st_.st_size) <= std::uint64_t(std::numeric_limits<std::int32_t>::max()) &&
            files::takeFileBytes(fd.get(), size, bytes_.block, true) == files::FileBytes::Ok &&
            ::fstat(fd.get(), &after) == 0 && sameFile(st_, after)) {
            bytes_.length = std::int32_t(size);
            ok_ = true;
        }
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        ready_ = true;
    }
    readyChanged_.notify_all();
}

void ReadAhead::wait()
{
    std::unique_lock<std::mutex> hold(lock_);
    readyChanged_.wait(hold, [this] { return ready_; });
}

std::optional<ReadAhead::Bytes> ReadAhead::take(const std::string& path)
{
    wait();
    if (std::exchange(taken_, true) || !ok_ || path != path_)
        return std::nullopt;
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0 || !sameFile(st_, now))
        return std::nullopt;
    return std::move(bytes_);
}

} // namespace kx
