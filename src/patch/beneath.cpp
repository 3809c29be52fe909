/*
 * Resolves relative names below an open folder so that a symbolic link cannot redirect them.
 * Opening goes through the kernel's openat2 unless the caller asks for the walk or the call proves
 * absent; then the path is walked one component at a time. Making and looking up folders use
 * similar walks, each holding a descriptor for the folder reached so far, so a rename midway does
 * not change where the next name is looked up. Failures are reported through errno, except in
 * lookBeneath, which folds them into a kind.
 */
#include "patch/beneath.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kx {
namespace {

// Cleared once the kernel has answered that it has no openat2.
std::atomic<bool> haveOpenat2{true};

int openat2Beneath(int folder, const std::string& sub, int flags, mode_t mode)
{
#ifdef SYS_openat2
    open_how how{};
    how.flags = static_cast<__u64>(static_cast<unsigned>(flags | O_CLOEXEC));
    // openat2 rejects a nonzero mode with EINVAL when nothing is to be created, whereas openat
    // ignores it.
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    int fd;
    do
        fd = int(::syscall(SYS_openat2, folder, sub.c_str(), &how, sizeof how));
    while (fd < 0 && errno == EINTR);
    return fd;
#else
    (void)folder, (void)sub, (void)flags, (void)mode;
    // The same answer an old kernel gives, so openBeneath needs only one fallback test.
    errno = ENOSYS;
    return -1;
#endif
}

// The next component of `sub` from `at`, moving `at` past it.
std::string_view nextComponent(std::string_view sub, std::size_t& at)
{
    // For "a/b" the first call yields "a" and moves `at` to 2; the second yields "b" and moves it
    // to 3, the size, which callers take as the end.
    const std::size_t slash = sub.find('/', at);
    const std::string_view part = sub.substr(at, slash == std::string_view::npos ? sub.npos : slash - at);
    at = slash == std::string_view::npos ? sub.size() : slash + 1;
    return part;
}

bool isLinkAt(int folder, const std::string& name)
{
    struct stat st {};
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// Opens a folder one level down without following a link (ELOOP for one).
UniqueFd stepDown(int folder, const std::string& name)
{
    UniqueFd fd(::openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // With O_DIRECTORY, a link refused by O_NOFOLLOW can show up as ENOTDIR, just like a plain
    // file, so a second look tells them apart.
    if (!fd.valid() && (errno == ENOTDIR || errno == ELOOP) && isLinkAt(folder, name))
        errno = ELOOP;
    return fd;
}

int walkBeneath(int folder, std::string_view sub, int flags, mode_t mode)
{
    if (sub.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Owns the intermediate folder only; `at` borrows either this descriptor or the caller's,
    // which is never closed here.
    UniqueFd held;
    int at = folder;
    std::size_t pos = 0;
    for (;;) {
        const std::string part(nextComponent(sub, pos));
        // ".." would climb out of the folder, so it is refused before any system call sees it.
        if (part.empty() || part == "." || part == "..") {
            errno = EINVAL;
            return -1;
        }
        if (pos >= sub.size()) {
            int fd;
            do
                fd = ::openat(at, part.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
            while (fd < 0 && errno == EINTR);
            return fd;
        }
        UniqueFd next = stepDown(at, part);
        if (!next.valid())
            return -1;
        // The old folder must stay open until the next one has been opened relative to it.
        held = std::move(next);
        at = held.get();
    }
}

} // namespace

UniqueFd openFolder(const std::string& path)
{
    if (path.empty())
        return UniqueFd();
    return UniqueFd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

UniqueFd openBeneath(int folder, std::string_view sub, int flags, mode_t mode, BeneathResolver resolver)
{
    // A negative value must not reach the system calls: AT_FDCWD is negative and would mean the
    // current directory.
    if (folder < 0) {
        errno = EBADF;
        return UniqueFd();
    }
    if (resolver == BeneathResolver::Best && haveOpenat2.load(std::memory_order_relaxed)) {
        const int fd = openat2Beneath(folder, std::string(sub), flags, mode);
        // Only ENOSYS leads to the walk; a refusal such as ELOOP is final.
        if (fd >= 0 || errno != ENOSYS)
            return UniqueFd(fd);
        haveOpenat2.store(false, std::memory_order_relaxed);
    }
    return UniqueFd(walkBeneath(folder, sub, flags, mode));
}

UniqueFd openRegularBeneath(int folder, std::string_view sub, int flags, mode_t mode, BeneathResolver resolver)
{
    UniqueFd fd(
        files::openPastLeases([&] { return openBeneath(folder, sub, flags | O_NONBLOCK, mode, resolver).release(); }));
    if (!fd.valid())
        return fd;
    struct stat st {};
    // The type is read from the open descriptor, so swapping the name afterwards cannot change the
    // answer.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // Closed before errno is set, since closing may overwrite it.
        fd.reset();
        errno = ENXIO;
        return fd;
    }
    // Regular files never block; the flag only kept a FIFO from hanging the open.
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

UniqueFd makeFoldersBeneath(int folder, std::string_view sub)
{
    // A duplicate, so the result has its own owner even when `sub` is empty.
    UniqueFd held(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    std::size_t pos = 0;
    while (held.valid() && pos < sub.size()) {
        const std::string part(nextComponent(sub, pos));
        if (part.empty() || part == "." || part == "..") {
            errno = EINVAL;
            return UniqueFd();
        }
        // EEXIST also covers a file or link of that name; stepDown then refuses it. Folders
        // already made stay after a failure.
        if (::mkdirat(held.get(), part.c_str(), 0777) != 0 && errno != EEXIST)
            return UniqueFd();
        held = stepDown(held.get(), part);
    }
    return held;
}

BeneathLook lookBeneath(int folder, std::string_view sub)
{
    BeneathLook look;
    UniqueFd held;
    int at = folder;
    std::size_t pos = 0;
    if (sub.empty()) {
        look.kind = ::fstat(folder, &look.status) == 0 ? BeneathLook::Folder : BeneathLook::Other;
        return look;
    }
    for (;;) {
        const std::string part(nextComponent(sub, pos));
        if (part.empty() || part == "." || part == "..") {
            look.kind = BeneathLook::Other;
            return look;
        }
        struct stat st {};
        if (::fstatat(at, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // Only ENOENT counts as missing; a denied search, for example, becomes Other.
            look.kind = errno == ENOENT ? BeneathLook::Missing : BeneathLook::Other;
            return look;
        }
        const bool last = pos >= sub.size();
        // Tested before `last`, so a link midway and one at the end give the same kind.
        if (S_ISLNK(st.st_mode)) {
            look.kind = BeneathLook::Link;
            return look;
        }
        if (last) {
            look.status = st;
            look.kind = S_ISDIR(st.st_mode)   ? BeneathLook::Folder
                        : S_ISREG(st.st_mode) ? BeneathLook::File
                                              : BeneathLook::Other;
            return look;
        }
        if (!S_ISDIR(st.st_mode)) {
            look.kind = BeneathLook::Other;
            return look;
        }
        UniqueFd next = stepDown(at, part);
        if (!next.valid()) {
            // The entry may have been replaced by a link since fstatat saw a folder.
            look.kind = errno == ELOOP ? BeneathLook::Link : BeneathLook::Other;
            return look;
        }
        held = std::move(next);
        at = held.get();
    }
}

} // namespace kx
