#pragma once
// The start on a patch file alone: the application window is the program's
// only window, and closing it ends the program.

#include <string>

namespace kx {

class SettingsStore;

// True when the start goes to the patch window alone: the argument names a
// patch file and direct execution is switched on in the stored flag word.
bool startsPatchOnly(SettingsStore* settings, const std::string& path);

// Shows the application window centred on the screen with the patch path
// and its linked folders and runs until it closes; the program's exit code.
// Of the settings only the backup folder is stored.
int runPatchOnlyStart(SettingsStore* settings, const std::string& patPath);

} // namespace kx
