#pragma once
// Path helpers. Paths are native byte strings with "/" as the separator;
// walking them by bytes is safe in UTF-8. A "\" is still taken as a
// separator where the helpers look for one, as Windows paths in patches and
// settings may carry it.

#include <string>

namespace kx {

// Makes a path absolute and lexically normal (no ".", "..", or doubled
// separators). It names the same file and keeps symbolic links.
std::string expandLongPath(const std::string& path);

// True when the name is longer than 4 characters and ends in ".pat" in any case.
bool isPatchFileName(const std::string& path);

// The folder of a path: cut at the last separator; "/" stays for a file in
// the root and a separator right after ":" stays (D:\file gives D:\); a path
// without a separator gives an empty string.
std::string folderOfPath(const std::string& path);

// The name after the last separator; a path without one gives an empty name.
std::string fileNamePart(const std::string& path);

} // namespace kx
