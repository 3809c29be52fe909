/*
 * Makes an open file match an older one, known by its path and status, in ownership, extended
 * attributes and mode. carryMetadata drives the steps and stops at the first failure, so a false
 * answer can leave the target partly changed. carryAttributes makes the two attribute sets equal
 * through two helpers, which ask the system for a size, then for the bytes, and start over when
 * the data grew in between.
 */
#include "platform/files_metadata.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace kx::files {
namespace {

// Answers the names, or nothing when they cannot be listed; a file system
// without extended attributes has none.
template <typename List> bool attributeNames(List list, std::vector<std::string>& names)
{
    names.clear();
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        std::string buf(std::size_t(size), '\0');
        const ssize_t got = list(buf.data(), buf.size());
        if (got < 0 && errno == ERANGE)
            continue; // grown meanwhile
        if (got < 0)
            return false;
        // Each name ends in a zero byte: "user.a\0user.b\0" gives got = 14, names cut at 0 and 7,
        // and the loop ends with at = 14.
        for (std::size_t at = 0; at < std::size_t(got);) {
            const std::size_t end = buf.find('\0', at);
            if (end == std::string::npos || end >= std::size_t(got))
                break;
            if (end > at)
                names.push_back(buf.substr(at, end - at));
            at = end + 1;
        }
        // carryAttributes looks names up with binary_search, which needs this order.
        std::sort(names.begin(), names.end());
        return true;
    }
    return false;
}

template <typename Get> bool attributeValue(Get get, std::string& value)
{
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return false;
        value.assign(std::size_t(size), '\0');
        const ssize_t got = get(value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return false;
        // The value may have shrunk since its size was asked.
        value.resize(std::size_t(got));
        return true;
    }
    return false;
}

bool carryAttributes(const std::string& from, int to)
{
    std::vector<std::string> oldNames, newNames;
    if (!attributeNames([&](char* b, std::size_t n) { return ::listxattr(from.c_str(), b, n); }, oldNames) ||
        !attributeNames([&](char* b, std::size_t n) { return ::flistxattr(to, b, n); }, newNames))
        return false;
    // What the new file got from its folder (a default ACL) but the old one
    // did not have goes.
    for (const std::string& name : newNames)
        if (!std::binary_search(oldNames.begin(), oldNames.end(), name) && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    for (const std::string& name : oldNames) {
        std::string value, present;
        if (!attributeValue([&](void* b, std::size_t n) { return ::getxattr(from.c_str(), name.c_str(), b, n); },
                            value))
            return false;
        // A value that already matches is not set again, so an attribute we may not write does no
        // harm when it is right. One that cannot be read counts as different and is set.
        if (attributeValue([&](void* b, std::size_t n) { return ::fgetxattr(to, name.c_str(), b, n); }, present) &&
            present == value)
            continue;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

} // namespace

bool carryMetadata(const std::string& from, const struct stat& old, int to)
{
    struct stat now {};
    if (::fstat(to, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(to, old.st_uid, old.st_gid) != 0)
        return false;
    // Drops the file type but keeps setuid, setgid and sticky: 0100644 becomes 0644.
    const mode_t mode = old.st_mode & 07777;
    // The mode follows the attributes because setting an access ACL can change the permission
    // bits.
    if (!carryAttributes(from, to) || ::fchmod(to, mode) != 0 || ::fstat(to, &now) != 0)
        return false;
    // The system may quietly refuse a bit (setgid for a group we are not in).
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid && (now.st_mode & 07777) == mode;
}

} // namespace kx::files
