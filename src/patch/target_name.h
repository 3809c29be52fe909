#pragma once
// A patch's target name comes from outside: it becomes a path below the
// target folder only when it cannot reach anything outside it.

#include <string>
#include <string_view>

namespace kx {

// The name as a relative path with "/" separators: "\" separates folders as
// in patches written on Windows, and a name that is not UTF-8 is read as
// code page 932 (so a second byte 0x5C is no separator) and converted.
std::string targetNameAsPath(std::string_view name);

// False for a path that is absolute or has an empty, "." or ".." component.
bool isSafeSubPath(std::string_view path);

} // namespace kx
