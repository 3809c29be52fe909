#pragma once
// Local paths from file URLs as drops carry them (text/uri-list), taken from
// the URL's percent-encoded bytes: a name that is not valid UTF-8 keeps its
// bytes, as the system stores them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The path a "file:" URL names on this machine (no host, "localhost" or
// the machine's own name),
// its %XX escapes decoded to bytes; nothing for another scheme or host, a
// broken escape, or a NUL byte.
std::optional<std::string> localPathOfFileUrl(std::string_view url);

// The local paths of a text/uri-list, in order; comment lines, blank lines
// and URLs that are not local files are left out.
std::vector<std::string> localPathsOfUriList(std::string_view list);

} // namespace kx
