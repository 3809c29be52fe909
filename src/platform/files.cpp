#include "platform/files.h"
#include "platform/files_metadata.h"
#include "platform/path_parts.h"
#include "platform/utf8_cut.h"

#include "platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <string_view>
#include <sys/random.h>
#include <unistd.h>
#include <vector>

namespace kx::files {
namespace {

std::function<bool(SaveStage)>& saveHook()
{
    static std::function<bool(SaveStage)> hook;
    return hook;
}

bool stagePasses(SaveStage stage)
{
    const auto& hook = saveHook();
    return !hook || hook(stage);
}

std::function<bool(std::size_t, std::size_t)>& readHook()
{
    static std::function<bool(std::size_t, std::size_t)> hook;
    return hook;
}

bool hasWriteBit(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// The folder a system call works in: "." for a bare name, "/" for the root.
std::string folderOf(const std::string& path)
{
    const std::string folder = folderOfPath(path);
    return !folder.empty() ? folder : path.starts_with('/') ? std::string("/") : std::string(".");
}

std::string baseOf(const std::string& path) { return std::string(lastName(path)); }

} // namespace

std::string decoratedName(const char* lead, const std::string& base, const char* tag)
{
    const std::size_t room = std::string_view(lead).size() + std::string_view(tag).size() + 7;
    std::size_t keep = base.size();
    if (room + keep > NAME_MAX) {
        keep = utf8CutPoint(base, NAME_MAX > room ? NAME_MAX - room : 0);
    }
    return lead + base.substr(0, keep) + tag + "-XXXXXX";
}

namespace {

void syncFolder(const std::string& folder)
{
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir)
        (void)::fsync(dir.get()); // so that a new or removed name survives a crash
}

} // namespace

bool ensureFolderPath(const std::string& path, mode_t mode)
{
    if (path.empty())
        return false;
    auto level = [mode](const std::string& prefix) {
        struct stat st {};
        if (::stat(prefix.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode);
        return (::mkdir(prefix.c_str(), mode) == 0 || errno == EEXIST) && ::stat(prefix.c_str(), &st) == 0 &&
               S_ISDIR(st.st_mode);
    };
    // The root's own "/" belongs to the first level, as a drive's "\" does.
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '/' && path[i - 1] != '/' && !level(path.substr(0, i)))
            return false;
    }
    return level(path);
}

namespace {

// Repeats one read or write step (given how much is through) until all
// `size` bytes are: short and interrupted steps go on, an end or an error
// fails.
template <typename Step> bool transferAll(std::size_t size, Step step)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

} // namespace

bool readFullyAt(int fd, std::uint8_t* into, std::size_t size, off_t at)
{
    return transferAll(size, [&](std::size_t done) { return ::pread(fd, into + done, size - done, at + off_t(done)); });
}

bool writeFullyAt(int fd, const std::uint8_t* from, std::size_t size, off_t at)
{
    return transferAll(size,
                       [&](std::size_t done) { return ::pwrite(fd, from + done, size - done, at + off_t(done)); });
}

namespace {

// Copies the first `size` bytes of one file over the start of another;
// `step`, when given, is asked after each part.
bool copyBytes(int from, int to, off_t size, const std::function<bool()>& step = {})
{
    std::vector<std::uint8_t> buffer(std::size_t(std::min<off_t>(size, off_t(1) << 20)));
    for (off_t at = 0; at < size;) {
        const std::size_t n = std::size_t(std::min<off_t>(size - at, off_t(buffer.size())));
        if (!readFullyAt(from, buffer.data(), n, at) || !writeFullyAt(to, buffer.data(), n, at))
            return false;
        at += off_t(n);
        if (step && !step())
            return false;
    }
    return true;
}

} // namespace

void fillTemporaryName(std::string& name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint8_t random[6] = {};
    if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) {
        static std::atomic<std::uint32_t> counter{0};
        const std::uint64_t mix =
            std::uint64_t(::getpid()) * 2654435761u ^ std::uint64_t(::time(nullptr)) ^ (std::uint64_t(counter++) << 20);
        for (std::size_t i = 0; i < sizeof random; ++i)
            random[i] = std::uint8_t(mix >> (i * 8));
    }
    for (std::size_t i = 0; i < 6; ++i)
        name[name.size() - 6 + i] = letters[random[i] % (sizeof letters - 1)];
}

namespace {

// A folder that holds the kept copies of other folders' files: ours alone,
// or another user could read the copies or plant names in it.
UniqueFd openPrivateFolder(const std::string& folder)
{
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (!dir || ::fstat(dir.get(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)))
        return UniqueFd();
    return dir;
}

// A file without a name in `dir` (O_TMPFILE), or, where the file system has
// no such files, one under a temporary name, which lands in `tempName`.
UniqueFd createUnnamed(int dir, const std::string& base, std::string& tempName)
{
    tempName.clear();
    UniqueFd fd(::openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (fd)
        return fd;
    std::string name = decoratedName(".", base, ".kestrix-part");
    for (int tries = 0; tries < 100; ++tries) {
        fillTemporaryName(name);
        fd.reset(::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd) {
            tempName = name;
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    return fd;
}

// Gives the whole file `fd` its name `name` (its "XXXXXX" filled with a free
// choice) in `dir`, never replacing another file.
bool nameFile(int dir, int fd, const std::string& tempName, std::string& name)
{
    for (int tries = 0; tries < 100; ++tries) {
        fillTemporaryName(name);
        int r;
        if (tempName.empty()) {
            const std::string self = "/proc/self/fd/" + std::to_string(fd);
            r = ::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW);
            if (r != 0 && errno == ENOENT) // no /proc
                r = ::linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH);
        } else {
            r = ::renameat2(dir, tempName.c_str(), dir, name.c_str(), RENAME_NOREPLACE);
            if (r != 0 && errno == EINVAL && (r = ::linkat(dir, tempName.c_str(), dir, name.c_str(), 0)) == 0)
                ::unlinkat(dir, tempName.c_str(), 0);
        }
        if (r == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The old bytes of a file saved in place, on disk until the new ones are.
// The copy is written and synced without a name, or under a temporary one,
// and only then takes its kept name: whatever stands under that name holds
// the old bytes whole.
class KeptCopy {
public:
    // Beside the file where its folder takes a new file, else in the cache.
    bool make(const std::string& file, int from, off_t size)
    {
        const std::string base = baseOf(file);
        if (placeIn(folderOf(file), false, decoratedName(".", base, ".kestrix-old"), base, from, size))
            return true;
        const std::string cache = keptCopyFolder();
        return !cache.empty() && ensureFolderPath(cache, 0700) &&
               placeIn(cache, true, decoratedName("", base, ".kestrix-old"), base, from, size);
    }

    int fd() const { return fd_.get(); }

    void remove()
    {
        if (name_.empty())
            return;
        fd_.reset();
        ::unlinkat(dir_.get(), name_.c_str(), 0);
        (void)::fsync(dir_.get());
        name_.clear();
    }

private:
    bool placeIn(const std::string& folder, bool isPrivate, std::string name, const std::string& base, int from,
                 off_t size)
    {
        UniqueFd dir = isPrivate ? openPrivateFolder(folder)
                                 : UniqueFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!dir)
            return false;
        std::string tempName;
        UniqueFd fd = createUnnamed(dir.get(), base, tempName);
        if (!fd)
            return false;
        const bool whole =
            copyBytes(from, fd.get(), size, [] { return stagePasses(SaveStage::KeptCopyPartlyWritten); }) &&
            ::fsync(fd.get()) == 0 && nameFile(dir.get(), fd.get(), tempName, name);
        if (!whole) {
            if (!tempName.empty())
                ::unlinkat(dir.get(), tempName.c_str(), 0); // a copy cut short is no copy
            return false;
        }
        (void)::fsync(dir.get()); // so that the new name survives a crash
        dir_ = std::move(dir);
        fd_ = std::move(fd);
        name_ = std::move(name);
        return true;
    }

    UniqueFd dir_;
    UniqueFd fd_;
    std::string name_;
};

bool isOthersInStickyFolder(const std::string& folder, const struct stat& file)
{
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && (st.st_mode & S_ISVTX) && file.st_uid != ::geteuid();
}

// For a file whose identity must stay (several hard links) or whose folder
// takes no new file. The old bytes are kept on disk first, so that neither
// a failure nor a crash can leave the file torn without its old content.
bool writeInPlace(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    struct stat st {};
    UniqueFd fd = openRegularFile(path, O_RDWR | O_NOFOLLOW, &st);
    if (!fd || !hasWriteBit(st.st_mode))
        return false;
    const off_t oldSize = st.st_size;
    KeptCopy copy;
    if (oldSize > 0 && !copy.make(path, fd.get(), oldSize))
        return false;
    if (!stagePasses(SaveStage::OldBytesKept)) {
        copy.remove();
        return false;
    }
    // With the space reserved, no write below runs out of it halfway.
    if (size > 0 && ::posix_fallocate(fd.get(), 0, off_t(size)) != 0) {
        // A reservation that failed may still have lengthened the file.
        if (::ftruncate(fd.get(), oldSize) == 0)
            copy.remove();
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < size;) {
        const std::size_t n = std::min(kInPlaceBlock, size - done);
        ok = writeFullyAt(fd.get(), data + done, n, off_t(done)) && stagePasses(SaveStage::NewBytesPartlyWritten);
        done += n;
    }
    ok = ok && ::ftruncate(fd.get(), off_t(size)) == 0 && ::fsync(fd.get()) == 0;
    if (!ok) {
        const bool restored = (oldSize == 0 || copyBytes(copy.fd(), fd.get(), oldSize)) &&
                              ::ftruncate(fd.get(), oldSize) == 0 && ::fsync(fd.get()) == 0;
        if (restored)
            copy.remove(); // otherwise it stays, the only whole copy of the old bytes
        return false;
    }
    copy.remove();
    return fd.close();
}

} // namespace

void UniqueFd::reset(int fd) noexcept
{
    if (fd_ >= 0 && fd_ != fd)
        ::close(fd_);
    fd_ = fd;
}

bool UniqueFd::close()
{
    if (fd_ < 0)
        return true;
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0;
}

int openPastLeases(const std::function<int()>& open)
{
    int fd = open();
    for (int tries = 0; fd < 0 && errno == EAGAIN && tries < 500; ++tries) {
        ::usleep(10000);
        fd = open();
    }
    return fd;
}

UniqueFd openRegularFile(const std::string& path, int flags, struct stat* st)
{
    if (path.empty()) {
        errno = ENOENT;
        return UniqueFd();
    }
    // Without O_NONBLOCK a FIFO would hold the open until a writer comes.
    UniqueFd fd(openPastLeases([&] { return ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
    if (!fd)
        return fd;
    struct stat s {};
    if (::fstat(fd.get(), &s) != 0)
        return UniqueFd();
    if (!S_ISREG(s.st_mode)) {
        fd.reset();
        errno = S_ISDIR(s.st_mode) ? EISDIR : ENODEV;
        return fd;
    }
    const int fl = ::fcntl(fd.get(), F_GETFL);
    if (fl == -1 || ::fcntl(fd.get(), F_SETFL, fl & ~O_NONBLOCK) == -1)
        return UniqueFd();
    if (st)
        *st = s;
    return fd;
}

bool readFully(int fd, std::uint8_t* into, std::size_t size)
{
    return transferAll(size, [&](std::size_t done) { return ::read(fd, into + done, size - done); });
}

ssize_t readSome(int fd, std::uint8_t* into, std::size_t size)
{
    ssize_t n;
    do
        n = ::read(fd, into, size);
    while (n < 0 && errno == EINTR);
    return n;
}

bool readFullyInParts(int fd, std::uint8_t* into, std::size_t size)
{
    const std::size_t parts = parallel::partsFor(size, kReadPart);
    // Whole pages per part, so that no two threads fault in the same page.
    const std::size_t step = (size / parts + 4095) / 4096 * 4096;
    const auto& hook = readHook();
    std::atomic<bool> failed{false};
    parallel::runParts(parts, [&](std::size_t i) {
        const std::size_t from = std::min(size, i * step);
        const std::size_t n = i + 1 == parts ? size - from : std::min(step, size - from);
        if (failed.load(std::memory_order_relaxed))
            return;
        if ((hook && !hook(from, n)) || !readFullyAt(fd, into + from, n, off_t(from)))
            failed = true;
    });
    return !failed;
}

void setReadHookForTesting(std::function<bool(std::size_t, std::size_t)> hook) { readHook() = std::move(hook); }

bool writeFully(int fd, const std::uint8_t* from, std::size_t size)
{
    return transferAll(size, [&](std::size_t done) { return ::write(fd, from + done, size - done); });
}

std::optional<Attributes> attributes(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    Attributes a;
    a.isDirectory = S_ISDIR(st.st_mode);
    a.readOnly = !hasWriteBit(st.st_mode);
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

std::string userBaseFolder(const char* variable, const char* belowHome)
{
    const char* xdg = std::getenv(variable);
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || home[0] != '/')
            return std::string();
        base = std::string(home) + "/" + belowHome;
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

std::string keptCopyFolder()
{
    const std::string base = userBaseFolder("XDG_CACHE_HOME", ".cache");
    return base.empty() ? base : base + "/Kestrix";
}

void setSaveHookForTesting(std::function<bool(SaveStage)> hook) { saveHook() = std::move(hook); }

bool writeWholeFile(const std::string& linkOrPath, const std::uint8_t* data, std::size_t size, unsigned newFileMode)
{
    if (followsForeignLink(linkOrPath))
        return false;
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
    const bool existed = ::stat(path.c_str(), &st) == 0;
    // A FIFO, device or folder is no file to save into (opening a FIFO would
    // wait for a reader); a read-only file is never written, not even by root.
    if (existed && (!S_ISREG(st.st_mode) || !hasWriteBit(st.st_mode)))
        return false;
    const std::string folder = folderOf(path);
    // In a sticky folder only a file's owner may rename over it; and a file
    // that is not ours stays the file its owner had.
    if (existed && (st.st_nlink > 1 || isOthersInStickyFolder(folder, st)))
        return writeInPlace(path, data, size);

    std::string temp = folder + "/" + decoratedName(".", baseOf(path), ".kestrix-save");
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd) {
        // A folder we cannot create files in may still hold a writable file.
        return existed && writeInPlace(path, data, size);
    }
    bool ok = writeFully(fd.get(), data, size);
    if (ok && existed && !carryMetadata(path, st, fd.get())) {
        // Its owner, group, mode or attributes cannot be given to a new
        // file: the old one takes the new bytes itself.
        fd.reset();
        ::unlink(temp.c_str());
        return writeInPlace(path, data, size);
    }
    if (ok && !existed)
        ok = ::fchmod(fd.get(), mode_t(newFileMode & ~[] {
                          mode_t m = ::umask(0);
                          ::umask(m);
                          return m;
                      }())) == 0;
    ok = ok && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    ok = ok && stagePasses(SaveStage::TemporaryWritten);
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

} // namespace kx::files
