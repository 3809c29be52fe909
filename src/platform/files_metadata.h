#pragma once
// What a replaced file hands on to the file that takes its place.

#include <string>
#include <sys/stat.h>

namespace kx::files {

// Gives the open new file `to` the owner and group of the old file `from`
// (whose status is `old`), then its extended attributes (ACLs among them),
// then its mode, last, so that no ownership change clears setuid or setgid.
// False when any of these cannot be given exactly: the caller must then not
// put the new file in the old one's place.
bool carryMetadata(const std::string& from, const struct stat& old, int to);

} // namespace kx::files
