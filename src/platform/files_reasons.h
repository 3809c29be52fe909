#pragma once
// The system's reason for a failed file operation, worded for the user in
// Japanese.

#include <string>

namespace kx::files {

// One sentence for an errno value: our own words for the failures a user
// meets (no such file, a folder, no permission, not a regular file...), the
// C library's text for the rest.
std::string reasonText(int error);

} // namespace kx::files
