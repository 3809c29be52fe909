#pragma once
// Names below a folder, opened without ever following a symbolic link: a
// folder unpacked from an archive may hold links, and none of them may point
// the patch tools at a file outside it. Sub-paths here are relative, use "/"
// and hold no empty, "." or ".." component (see target_name.h).

#include "patch/patch_files.h"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace kx {

enum class BeneathResolver {
    Best,          // openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS, the walk where it is missing
    ComponentWalk, // one component at a time with O_NOFOLLOW
};

// Opens a folder the user named; links on the user's own path are followed.
UniqueFd openFolder(const std::string& path);

// Opens `sub` below the open folder `folder`. A symbolic link anywhere on the
// way, the last component included (also a dangling one under O_CREAT),
// fails with ELOOP. `mode` is used with O_CREAT only.
UniqueFd openBeneath(int folder, std::string_view sub, int flags, mode_t mode = 0,
                     BeneathResolver resolver = BeneathResolver::Best);

// As openBeneath, but only a regular file opens (ENXIO for a FIFO, device or
// folder); it is opened without blocking, so a FIFO cannot hang the caller.
UniqueFd openRegularBeneath(int folder, std::string_view sub, int flags, mode_t mode = 0,
                            BeneathResolver resolver = BeneathResolver::Best);

// Makes each missing folder of `sub` below `folder` and opens the last one.
// A link or anything but a folder on the way fails. An empty `sub` opens
// `folder` itself again.
UniqueFd makeFoldersBeneath(int folder, std::string_view sub);

// What lies at `sub` below `folder`, looked at without following links.
struct BeneathLook {
    enum Kind {
        Missing, // it, or a folder on its way, does not exist
        Link,    // a symbolic link on the way or at the end
        Folder,
        File,  // a regular file
        Other, // anything else, or something on the way that is no folder
    } kind = Missing;
    struct stat status {}; // for Folder, File and Other at the end
};
BeneathLook lookBeneath(int folder, std::string_view sub);

// True when nobody has a write bit: read-only, for root as well.
inline bool isReadOnlyMode(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

} // namespace kx
