#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kx::files {
namespace {

std::string folderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeInPlace(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = writeFully(fd, data, size) && ::ftruncate(fd, off_t(size)) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

} // namespace

bool readFully(int fd, std::uint8_t* into, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::read(fd, into, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        into += n;
        size -= std::size_t(n);
    }
    return true;
}

bool writeFully(int fd, const std::uint8_t* from, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, from, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        from += n;
        size -= std::size_t(n);
    }
    return true;
}

std::optional<Attributes> attributes(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    Attributes a;
    a.isDirectory = S_ISDIR(st.st_mode);
    a.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    std::string base = baseOf(path);
    a.hidden = !base.empty() && base[0] == '.';
    a.size = std::uint64_t(st.st_size);
    a.modified = st.st_mtim;
    return a;
}

bool exists(const std::string& path) { return attributes(path).has_value(); }

bool isReadOnly(const std::string& path)
{
    auto a = attributes(path);
    return a && !a->isDirectory && a->readOnly;
}

bool writeWholeFile(const std::string& linkOrPath, const std::uint8_t* data, std::size_t size,
                    unsigned newFileMode)
{
    // Through a symbolic link the file it names is replaced, never the link;
    // a link that names nothing is not replaced by a file either.
    std::string path = linkOrPath;
    struct stat lst {};
    const bool isLink = ::lstat(linkOrPath.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
    if (char* real = ::realpath(linkOrPath.c_str(), nullptr)) {
        path = real;
        std::free(real);
    } else if (isLink) {
        return false;
    }
    struct stat st {};
    bool existed = ::stat(path.c_str(), &st) == 0;
    // Read-only: never written, in place or by replacing it, not even by root.
    if (existed && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    if (existed && !S_ISREG(st.st_mode))
        return writeInPlace(path, data, size);
    if (existed && st.st_nlink > 1)
        return writeInPlace(path, data, size);

    std::string folder = folderOf(path);
    std::string temp = folder + "/." + baseOf(path) + ".kestrix-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        // A folder we cannot create files in may still hold a writable file.
        return existed && writeInPlace(path, data, size);
    }
    mode_t mode = existed ? (st.st_mode & 07777) : mode_t(newFileMode & ~[] {
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }());
    bool ok = writeFully(fd, data, size) && ::fchmod(fd, mode) == 0;
    if (ok && existed)
        (void)::fchown(fd, st.st_uid, st.st_gid); // ownership is kept where we may keep it
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir); // so that the rename itself survives a crash
        ::close(dir);
    }
    return true;
}

} // namespace kx::files
