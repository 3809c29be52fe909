#pragma once
// File services the logic needs beyond the standard library: descriptors
// that close themselves, whole reads and writes, safe replacement on save,
// attributes and times. Paths are native byte strings (UTF-8 on the desktops
// we run on).

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace kx::files {

// Owns one open descriptor and closes it when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& o) noexcept : fd_(o.release()) {}
    UniqueFd& operator=(UniqueFd&& o) noexcept
    {
        if (this != &o)
            reset(o.release());
        return *this;
    }
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }
    int release() noexcept
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1) noexcept;
    // Closes now and answers whether the close reported no error (a write
    // error may only show there).
    bool close();

private:
    int fd_ = -1;
};

// Opens an existing regular file without ever blocking: a FIFO, device or
// folder is refused (answers an invalid descriptor), as is a name that does
// not exist. `flags` are the access flags (O_RDONLY, O_RDWR, ...). The file's
// status lands in `st` when given. On failure errno says why: the system's
// own error, EISDIR for a folder, ENODEV for anything else that is no
// regular file.
UniqueFd openRegularFile(const std::string& path, int flags, struct stat* st = nullptr);

// Calls `open` (a non-blocking open) again for up to 5 s while it fails with
// EAGAIN: a file under a lease (this program's own loaded document, see
// file_lease.h, or another program's) answers so while its holder lets go,
// which this program's own does at once.
int openPastLeases(const std::function<int()>& open);

// Reads exactly `size` bytes, retrying short and interrupted reads; the end
// of the file before that is a failure.
bool readFully(int fd, std::uint8_t* into, std::size_t size);
// The same from offset 0 of a regular file, in a few parts read at once
// into disjoint ranges of `into` (pread), so that the page faults and
// copies of a large read run on several cores. Fails when any part fails;
// what the other parts wrote is then to be thrown away.
bool readFullyInParts(int fd, std::uint8_t* into, std::size_t size);
// Called before each part with its offset and size; answering false makes
// that part fail. Empty (the default) means no hook.
void setReadHookForTesting(std::function<bool(std::size_t offset, std::size_t size)> hook);
// Parts are at least this large.
inline constexpr std::size_t kReadPart = std::size_t(8) << 20;

// Writes all `size` bytes, retrying short and interrupted writes.
bool writeFully(int fd, const std::uint8_t* from, std::size_t size);
// The same at a file position, leaving the descriptor's own position alone.
bool readFullyAt(int fd, std::uint8_t* into, std::size_t size, off_t at);
bool writeFullyAt(int fd, const std::uint8_t* from, std::size_t size, off_t at);
// One read of up to `size` bytes, retried while interrupted: the count, 0 at
// the end, -1 on an error.
ssize_t readSome(int fd, std::uint8_t* into, std::size_t size);

// Makes every folder along `path` exist (new ones with `mode` less the
// umask), from the first below the root down to the last. A level that
// exists as something other than a folder, or cannot be made, fails, as does
// an empty path.
bool ensureFolderPath(const std::string& path, mode_t mode = 0777);

struct Attributes {
    bool isDirectory = false;
    bool readOnly = false; // no write permission bit for anyone
    bool hidden = false;   // the name starts with "."
    std::uint64_t size = 0;
    timespec modified{};
};

// Attributes of an existing file or folder (symlinks followed); nothing when
// the path names nothing.
std::optional<Attributes> attributes(const std::string& path);

bool exists(const std::string& path);

// True for an existing file whose mode grants write permission to nobody.
// Decided on the mode bits, so that it holds for root as well.
bool isReadOnly(const std::string& path);

// Writes `size` bytes so that the file named `path` holds exactly them.
//
// An existing file is replaced through a hidden temporary file in the same
// folder (".NAME.kestrix-save-XXXXXX") and one rename; before the rename the
// new file gets the old one's owner, group, extended attributes (ACLs among
// them) and mode. A save that is killed leaves only that temporary file.
//
// Where a rename would break the file's identity (several hard links), the
// folder takes no new file, the folder is sticky and the file is not ours,
// or anything of the above cannot be given to a new file, it is written in
// place: the old bytes are first copied to a kept copy
// (".NAME.kestrix-old-XXXXXX" beside the file, or "NAME.kestrix-old-XXXXXX"
// in keptCopyFolder() when the folder is not writable, and only when that
// folder is ours and closed to others), which takes its name only once it
// is whole and synced; then the new size is reserved, and only then is the
// file overwritten. Any failure writes the old bytes back; the copy is
// removed once the new bytes are synced, or once they are back. A crash
// leaves it.
//
// A read-only file, anything that is not a regular file, and a path through
// a foreign link (followsForeignLink) are never written. A new file gets
// `newFileMode` less the umask. Any failure leaves the old file as it was.
bool writeWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size, unsigned newFileMode = 0666);

// A name for a file of ours beside `base`: `lead` + base + `tag` +
// "-XXXXXX" for mkostemp. A long base is cut (at a character boundary, so
// the name stays UTF-8) to keep the whole within NAME_MAX.
std::string decoratedName(const char* lead, const std::string& base, const char* tag);
// Fills the trailing "XXXXXX" of such a name with fresh letters: random
// ones, or, where the system gives no randomness, a mix of the process,
// the time and a counter. The caller still creates the file exclusively.
void fillTemporaryName(std::string& name);

// True when reaching `path` would follow a symbolic link that stands in a
// sticky folder everyone may write to (as /tmp) and belongs neither to us
// nor to that folder's owner: another user may have planted it there to
// make us write where they cannot. Such a path is not saved to.
bool followsForeignLink(const std::string& path);

// A user's base folder of the desktop's layout: the absolute value of the
// environment variable (XDG_CONFIG_HOME, XDG_CACHE_HOME...), else the home
// folder (HOME, or the password entry) with `belowHome` ("" when neither is
// known). No final "/".
std::string userBaseFolder(const char* variable, const char* belowHome);

// Where the copy of a file saved in place is kept when its own folder takes
// no new file: $XDG_CACHE_HOME/Kestrix, or ~/.cache/Kestrix.
std::string keptCopyFolder();

// Points in a save at which a test may look, or make the save fail there.
enum class SaveStage {
    TemporaryWritten,      // the temporary file is written and synced, not yet renamed
    KeptCopyPartlyWritten, // in place: after each part of the old bytes copied, before the copy has its name
    OldBytesKept,          // in place: the copy of the old bytes is written and synced
    NewBytesPartlyWritten, // in place: after each block of new bytes written over the old
};
// Called at each stage; answering false makes the save fail there. Empty
// (the default) means no hook.
void setSaveHookForTesting(std::function<bool(SaveStage)> hook);
// Bytes written over the old ones per block when saving in place.
inline constexpr std::size_t kInPlaceBlock = std::size_t(4) << 20;

} // namespace kx::files
