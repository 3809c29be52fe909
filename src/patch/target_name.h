#pragma once
// A patch's target name comes from outside: it becomes a path below the
// target folder only when it cannot reach anything outside it.

#include <optional>
#include <string>
#include <string_view>

namespace kx {

// The name as a relative path with "/" separators: "\" separates folders as
// in patches written on Windows, and a name that is not UTF-8 is read as
// code page 932 (so a second byte 0x5C is no separator) and converted.
std::string targetNameAsPath(std::string_view name);

// The path with its inner empty and "." components dropped, as the system
// reads them; nothing for a path that is absolute, holds a ".." component or
// a NUL, or ends in "/" or "." (a folder, never a file to patch).
std::optional<std::string> beneathSubPath(std::string_view path);

} // namespace kx
