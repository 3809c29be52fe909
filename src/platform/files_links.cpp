#include "platform/files.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kx::files {
namespace {

// Puts the names of `path` in front of `rest`, first name first.
void pushNames(const std::string& path, std::deque<std::string>& rest)
{
    std::deque<std::string> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    rest.insert(rest.begin(), names.begin(), names.end());
}

std::string cwd()
{
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// The rule the kernel's protected_symlinks applies, which may be off.
bool isForeignLinkIn(const struct stat& link, const struct stat& folder)
{
    const bool openToAll = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return openToAll && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

} // namespace

bool followsForeignLink(const std::string& path)
{
    // The walk the system makes, by hand, so that each link is seen with the
    // folder it stands in. "done" holds no link and no final "/".
    std::string done = path.starts_with('/') ? std::string() : cwd();
    std::deque<std::string> rest;
    pushNames(path, rest);
    int links = 0;
    while (!rest.empty()) {
        const std::string name = std::move(rest.front());
        rest.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            done.erase(std::min(done.size(), done.rfind('/')));
            continue;
        }
        const std::string next = done + "/" + name;
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0)
            return false; // nothing more to follow: what is missing is made or fails later
        if (!S_ISLNK(st.st_mode)) {
            done = next;
            continue;
        }
        struct stat folder {};
        if (::stat(done.empty() ? "/" : done.c_str(), &folder) != 0)
            return false;
        if (isForeignLinkIn(st, folder))
            return true;
        if (++links > 40)
            return false; // the system refuses such a path itself
        char target[PATH_MAX];
        const ssize_t n = ::readlink(next.c_str(), target, sizeof target);
        if (n <= 0 || std::size_t(n) >= sizeof target)
            return false;
        const std::string to(target, std::size_t(n));
        if (to.starts_with('/'))
            done.clear();
        pushNames(to, rest);
    }
    return false;
}

} // namespace kx::files
