#pragma once
// Cutting a path at its last separator: its folder and its name. Local paths
// separate with "/" only; callers that also read "\" (patch target names and
// the names written into patch files) pass both.

#include <string>
#include <string_view>

namespace kx {

// Where the last of `separators` stands in the path, npos when none does.
inline std::size_t lastSeparator(std::string_view path, std::string_view separators = "/")
{
    return path.find_last_of(separators);
}

// The name after the last separator; the whole path when it has none.
inline std::string_view lastName(std::string_view path, std::string_view separators = "/")
{
    const std::size_t cut = lastSeparator(path, separators);
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// The folder of a path: cut at the last "/"; "/" stays for a file in the
// root (it plays the drive root); a path without a separator, and "/"
// itself, give an empty string.
inline std::string folderOfPath(const std::string& path)
{
    const std::size_t cut = lastSeparator(path);
    if (cut == std::string::npos)
        return std::string();
    if (cut == 0)
        return path.size() > 1 ? std::string("/") : std::string();
    return path.substr(0, cut);
}

// The name after the last "/"; a path without one gives an empty name.
inline std::string fileNamePart(const std::string& path)
{
    return lastSeparator(path) == std::string::npos ? std::string() : std::string(lastName(path));
}

} // namespace kx
