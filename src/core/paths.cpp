#include "core/paths.h"

#include <unistd.h>
#include <vector>

namespace kx {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string currentFolder()
{
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (buf.size() > (1u << 20))
            return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

} // namespace

std::string expandLongPath(const std::string& path)
{
    if (path.empty())
        return path;
    std::string full = path[0] == '/' ? path : currentFolder() + "/" + path;
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < full.size()) {
        std::size_t j = full.find('/', i);
        if (j == std::string::npos)
            j = full.size();
        std::string part = full.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

bool isPatchFileName(const std::string& path)
{
    if (path.size() <= 4)
        return false;
    const char* e = path.c_str() + path.size() - 4;
    return e[0] == '.' && (e[1] | 0x20) == 'p' && (e[2] | 0x20) == 'a' && (e[3] | 0x20) == 't';
}

std::string folderOfPath(const std::string& path)
{
    std::size_t cut = std::string::npos;
    for (std::size_t i = path.size(); i-- > 0;) {
        if (isSeparator(path[i])) {
            cut = i;
            break;
        }
    }
    if (cut == std::string::npos)
        return std::string();
    if (cut > 0 && path[cut - 1] == ':')
        return path.substr(0, cut + 1);
    if (cut == 0)
        // The root plays the drive root: a file in "/" lives in "/".
        return path.size() > 1 ? std::string("/") : std::string();
    return path.substr(0, cut);
}

std::string fileNamePart(const std::string& path)
{
    for (std::size_t i = path.size(); i-- > 0;) {
        if (isSeparator(path[i]))
            return path.substr(i + 1);
    }
    return std::string();
}

} // namespace kx
