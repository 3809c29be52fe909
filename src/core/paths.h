#pragma once
// Path helpers. Paths are native byte strings with "/" as the only
// separator: a "\" is an ordinary character in a Linux file name (patch
// target names, which read it as a separator, have their own rules).
// Walking a path by bytes is safe in UTF-8.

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

// The folder of a path: cut at the last "/"; "/" stays for a file in the
// root (it plays the drive root); a path without a separator gives an empty
// string.
std::string folderOfPath(const std::string& path);

// The name after the last "/"; a path without one gives an empty name.
std::string fileNamePart(const std::string& path);

} // namespace kx
