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
        // No thread: the load reads the file itself.
    }
}

ReadAhead::~ReadAhead() { wait(); }

void ReadAhead::read()
{
    files::UniqueFd fd = files::openRegularFile(path_, O_RDONLY, &st_);
    if (!fd || std::uint64_t(st_.st_size) > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
        return;
    const std::size_t size = std::size_t(st_.st_size);
    if (files::takeFileBytes(fd.get(), size, bytes_.block) != files::FileBytes::Ok)
        return;
    // The times after the read: a change while it ran shows in them.
    struct stat after {};
    if (::fstat(fd.get(), &after) != 0 || !sameFile(st_, after))
        return;
    bytes_.length = std::int32_t(size);
    ok_ = true;
}

void ReadAhead::wait()
{
    if (thread_.joinable())
        thread_.join();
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
