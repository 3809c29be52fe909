#pragma once
// The "Open with Kestrix" entry: a desktop entry in the user's applications
// folder that starts this program with the chosen file as its one argument,
// so that file managers offer the program for any file.

#include <string>
#include <utility>
#include <vector>

namespace kx {

struct Editor;

inline constexpr const char* kDesktopEntryName = "Kestrix.desktop";
inline constexpr const char* kIconName = "kestrix";
// The installed entry's name (and the window's desktop file name).
inline constexpr const char* kAppId = "org.tarnwick.Kestrix";

// $XDG_DATA_HOME, or ~/.local/share when that is not set or not absolute;
// empty when there is no home folder to be found.
std::string defaultDataHome();

// One argument of the Exec key, quoted where the entry rules ask for it and
// escaped for a string value ("%" doubled, "\" written twice more).
std::string execArgument(const std::string& argument);

// The entry's text for the program at `executable`: the user's own entry
// names its full path, the installed one just "kestrix".
std::string desktopEntryText(const std::string& executable);

// The icon in each size as PNG bytes, to be installed in the user's icon theme.
using IconFiles = std::vector<std::pair<int, std::string>>;

// Writes the icons and the entry under `dataHome`; the entry is replaced
// whole or left as it was. False when anything could not be written.
bool writeDesktopEntry(const std::string& dataHome, const std::string& executable, const IconFiles& icons);

// The command: asks first (No is the default), then writes the entry and
// tells how it went. A data folder that cannot be found ends it silently.
void makeDesktopEntry(Editor& ed, const std::string& executable, const std::string& dataHome, const IconFiles& icons);

} // namespace kx
