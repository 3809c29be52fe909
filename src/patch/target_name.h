#pragma once
// A patch's target name comes from outside: it is turned into a path below
// the target folder only when it cannot reach anything outside it.

#include <optional>
#include <string>
#include <string_view>

namespace kx {

// The name as a relative path with "/" separators: "\" separates folders as
// in patches written on Windows, and a name that is not UTF-8 is read as
// code page 932 (so a second byte 0x5C is no separator). Nothing when the
// name is absolute or has an empty, "." or ".." component.
std::optional<std::string> targetSubPath(std::string_view name);

} // namespace kx
