/*
 * Turns the raw name bytes of a patch into a relative path in two steps. targetNameAsPath settles
 * the encoding and the separators; beneathSubPath must come second, since it splits on "/" alone
 * and would take "..\x" for one ordinary component.
 */
#include "patch/target_name.h"

#include "platform/cp932.h"

namespace kx {
namespace {

bool isUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // A lead byte at the very end leaves s.size() - i at 1, so it fails here before s[i + 1]
        // is read.
        if (s.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

std::string targetNameAsPath(std::string_view name)
{
    // Conversion comes before the separator loop: in the CP932 pair 0x83 0x5C the second byte is
    // part of a character, and replacing it first would split the name there.
    std::string path = isUtf8(name) ? std::string(name) : cp932::toUtf8(name);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::optional<std::string> beneathSubPath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return std::nullopt;
    // A final "/" or "." asks for a folder, which is never a file to patch.
    if (path.back() == '/' || path == "." || path.ends_with("/."))
        return std::nullopt;
    std::string out;
    out.reserve(path.size());
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos)
            slash = path.size();
        const std::string_view part = path.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return std::nullopt;
        // The separator goes in front of every component but the first kept one, so "./a//b" gives
        // "a/b".
        if (!out.empty())
            out.push_back('/');
        out.append(part);
    }
    // Never empty: the checks at the top ensure a last component other than "" and ".", and ".."
    // has already returned.
    return out;
}

} // namespace kx
