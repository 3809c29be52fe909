#include "platform/file_lease.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>

#ifndef MREMAP_FIXED
#define MREMAP_FIXED 2
#endif
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace kx::lease {
namespace {

// Only local file systems whose changes all pass through this kernel: on a
// network or FUSE file system the file can change without an open here.
bool leasableFileSystem(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x58465342UL: // xfs
    case 0x9123683EUL: // btrfs
    case 0x01021994UL: // tmpfs
    case 0xF2F52010UL: // f2fs
        return true;
    default: return false;
    }
}

// The signal handler reads these without a lock. It answers a slot only
// while `leased`, and says it is at work in `busy`, so that a slot is never
// emptied (and its range unmapped) under it.
struct Slot {
    std::atomic<int> fd{-1};
    std::atomic<std::uint8_t*> at{nullptr};
    std::atomic<std::size_t> size{0};
    std::atomic<bool> leased{false};
    std::atomic<bool> busy{false};
};
constexpr int kSlots = 16;
Slot slots[kSlots];
std::mutex slotsLock; // between threads that fill and empty slots

// Truncation takes away even the written pages of a private mapping past
// the new end, so the bytes move to anonymous pages of their own, swapped in
// whole at the same address. This runs on the main thread, which alone
// writes the bytes, so nothing is written between the copy and the swap.
void moveToOwnPages(std::uint8_t* at, std::size_t size)
{
    void* fresh = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (fresh != MAP_FAILED) {
        std::memcpy(fresh, at, size);
        if (::mremap(fresh, size, size, MREMAP_MAYMOVE | MREMAP_FIXED, at) != MAP_FAILED)
            return;
        ::munmap(fresh, size);
    }
    // No memory for the move: private copies at least keep the bytes against
    // any write that does not shorten the file.
    ::madvise(at, size, MADV_POPULATE_WRITE);
}

void release(Slot& s)
{
    const int fd = s.fd.load();
    if (fd < 0)
        return;
    // The lease goes only after the move: a break that interrupts a move
    // in progress (a detach) moves the range itself before it lets go.
    if (const std::size_t size = s.size.load()) {
        moveToOwnPages(s.at.load(), size);
        s.size.store(0);
    }
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
}

// Standard signals of two breaks can merge into one, so every slot whose
// lease is being broken is answered.
void onLeaseBreak(int, siginfo_t*, void*)
{
    const int saved = errno;
    for (Slot& s : slots) {
        s.busy.store(true);
        if (s.leased.load() && ::fcntl(s.fd.load(), F_GETLEASE) == F_UNLCK)
            release(s);
        s.busy.store(false);
    }
    errno = saved;
}

bool installHandler()
{
    struct sigaction sa {};
    sa.sa_sigaction = onLeaseBreak;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    return ::sigaction(SIGIO, &sa, nullptr) == 0;
}

Slot* slotOf(int fd)
{
    for (Slot& s : slots)
        if (s.fd.load() == fd)
            return &s;
    return nullptr;
}

} // namespace

bool hold(int fd, void* at, std::size_t size)
{
    static const bool handled = installHandler();
    if (!handled || fd < 0 || !leasableFileSystem(fd))
        return false;
    std::lock_guard<std::mutex> guard(slotsLock);
    Slot* s = slotOf(-1);
    if (!s)
        return false;
    s->at.store(static_cast<std::uint8_t*>(at));
    s->size.store(size);
    s->fd.store(fd);
    // The signal goes to the main thread (whose id is the process's).
    const struct f_owner_ex owner = {F_OWNER_TID, ::getpid()};
    if (::fcntl(fd, F_SETSIG, SIGIO) != 0 || ::fcntl(fd, F_SETOWN_EX, &owner) != 0 ||
        ::fcntl(fd, F_SETLEASE, F_RDLCK) != 0) {
        s->fd.store(-1);
        return false;
    }
    s->leased.store(true);
    // A break signalled before `leased` was set went unanswered: answered
    // here (nothing else uses the range yet).
    if (::fcntl(fd, F_GETLEASE) == F_UNLCK)
        release(*s);
    return true;
}

void detach(int fd)
{
    std::lock_guard<std::mutex> guard(slotsLock);
    if (Slot* s = slotOf(fd))
        release(*s);
}

void shrink(int fd, std::size_t size)
{
    std::lock_guard<std::mutex> guard(slotsLock);
    if (Slot* s = slotOf(fd); s && s->size.load() > size)
        s->size.store(size);
}

void forget(int fd)
{
    std::lock_guard<std::mutex> guard(slotsLock);
    if (Slot* s = slotOf(fd)) {
        s->leased.store(false);
        while (s->busy.load())
            std::this_thread::yield();
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        s->size.store(0);
        s->fd.store(-1);
    }
}

} // namespace kx::lease
