/*
 * Turns a path into an absolute one by resolving its folder through the file system and putting
 * the last name back unresolved. If the folder cannot be resolved, the path is only tidied as
 * text. A separate test recognises patch file names.
 */
#include "core/paths.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace kx {
namespace {

std::string currentFolder()
{
    std::vector<char> buf(4096);
    // Every failure is retried with twice the room; the last try has 2 MiB, after which the root
    // stands in.
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (buf.size() > (1u << 20))
            return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

// Drops empty and "." components, which never change what a path names.
std::string withoutDots(const std::string& full)
{
    std::string out;
    std::size_t i = 0;
    while (i < full.size()) {
        std::size_t j = full.find('/', i);
        if (j == std::string::npos)
            j = full.size();
        // "/a//./b/" gives "/a/b": the trailing separator goes too.
        const std::string part = full.substr(i, j - i);
        if (!part.empty() && part != ".")
            out += "/" + part;
        i = j + 1;
    }
    return out.empty() ? "/" : out;
}

} // namespace

std::string expandLongPath(const std::string& path)
{
    if (path.empty())
        return path;
    const std::string full = path[0] == '/' ? path : currentFolder() + "/" + path;
    std::string folder = folderOfPath(full);
    std::string name(lastName(full));
    if (name.empty() || name == "." || name == "..") {
        // The path names a folder: resolve it whole.
        folder = full;
        name.clear();
    }
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real)
        return withoutDots(full);
    std::string out = real;
    std::free(real);
    if (name.empty())
        return out;
    // The root already is a separator, so it is emptied first to avoid "//name".
    return (out == "/" ? std::string() : out) + "/" + name;
}

bool isPatchFileName(const std::string& path)
{
    // A bare ".pat" is refused.
    if (path.size() <= 4)
        return false;
    const char* e = path.c_str() + path.size() - 4;
    return e[0] == '.' && (e[1] | 0x20) == 'p' && (e[2] | 0x20) == 'a' && (e[3] | 0x20) == 't';
}

} // namespace kx
