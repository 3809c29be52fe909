#pragma once
// Path helpers (the folder and name parts come from platform/path_parts.h). Paths are native byte strings with "/" as
// the only separator: a "\" is an ordinary character in a Linux file name (patch target names, which read it as a
// separator, have their own rules). Walking a path by bytes is safe in UTF-8.

#include "platform/path_parts.h"

#include <string>

namespace kx {

// Makes a path absolute and resolves it as the system does: the folder part
// through realpath when it exists (so "link/.." leads where the link leads),
// the file's own name kept, so that a link to a file still names the link.
// When the folder does not exist, only "." and doubled separators go; ".."
// stays, as only the file system knows where it leads.
std::string expandLongPath(const std::string& path);

// True when the name is longer than 4 characters and ends in ".pat" in any case.
bool isPatchFileName(const std::string& path);

} // namespace kx
