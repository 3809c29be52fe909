/*
 * Turns file URLs into local paths, one at a time or from a list whose lines each go through the
 * single-URL function. A URL is cut down from the front, scheme, then host, until an absolute path
 * is left, and only then are its escapes decoded, so an escaped '?', '#' or '/' cannot be taken
 * for a separator.
 */
#include "platform/file_url.h"

#include "platform/ascii.h"

#include <unistd.h>

#include <array>
#include <cstdint>

namespace kx {
namespace {

// A URL's host that names this machine: none, "localhost" or its own name.
bool isThisMachine(std::string_view host)
{
    if (host.empty() || equalIgnoringAsciiCase(host, "localhost"))
        return true;
    // The last byte is kept back from gethostname and stays 0, so the name is terminated even if
    // it is cut short.
    std::array<char, 256> own{};
    if (gethostname(own.data(), own.size() - 1) != 0)
        return false;
    return equalIgnoringAsciiCase(host, std::string_view(own.data()));
}

} // namespace

std::optional<std::string> localPathOfFileUrl(std::string_view url)
{
    if (url.size() < 5 || !equalIgnoringAsciiCase(url.substr(0, 5), "file:"))
        return std::nullopt;
    std::string_view rest = url.substr(5);
    // A query or fragment is no part of the name (a '#' or '?' in a name
    // arrives escaped).
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        if (!isThisMachine(host))
            return std::nullopt;
        // The slash stays, as the path's root: "//localhost/a" leaves "/a".
        rest.remove_prefix(slash);
    }
    if (rest.empty() || rest[0] != '/')
        return std::nullopt;
    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '%') {
            // Both digits must be there: "/a%4" has i + 2 == 4, its size, and is refused, while
            // "/%41" gives 4 * 16 + 1, an 'A'.
            if (i + 2 >= rest.size())
                return std::nullopt;
            const int hi = hexDigitValue(std::uint8_t(rest[i + 1]));
            const int lo = hexDigitValue(std::uint8_t(rest[i + 2]));
            if (hi < 0 || lo < 0)
                return std::nullopt;
            c = char(hi * 16 + lo);
            i += 2;
        }
        // Tested after decoding, so that "%00" is caught as well as a raw NUL; system calls would
        // end the path there.
        if (c == '\0')
            return std::nullopt;
        path += c;
    }
    return path;
}

std::vector<std::string> localPathsOfUriList(std::string_view list)
{
    std::vector<std::string> paths;
    while (!list.empty()) {
        const std::size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // A last line without a newline empties the list and so ends the loop.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (auto path = localPathOfFileUrl(line))
            paths.push_back(std::move(*path));
    }
    return paths;
}

} // namespace kx
