#pragma once
// What the patch windows keep in the program's settings: the backup folder
// of the application window, and what a start with the application window
// alone reads (the switches and the folder the .pat dialogs start in).

#include "core/status_flags.h"

#include <string>

namespace kx {

class SettingsStore;

// The application window's backup folder, read when it opens and stored
// when it closes.
std::string readPatchBackupDir(SettingsStore& store);
bool writePatchBackupDir(SettingsStore& store, const std::string& folder);

struct PatchStartSettings {
    StatusFlags flags; // with the stored-only bits cleared
    std::string initialPatDir;
};
// A missing key or value leaves the defaults.
PatchStartSettings readPatchStartSettings(SettingsStore& store);

} // namespace kx
