/*
 * Moves the patch windows' values to and from the settings store, opening and closing the key
 * within each call.
 */
#include "patch/patch_settings.h"

#include "platform/settings_store.h"

namespace kx {

std::string readPatchBackupDir(SettingsStore& store)
{
    std::string folder;
    if (auto key = store.openKey()) {
        readString(*key, "InitialPatBackupDir", folder);
        key->close();
    }
    return folder;
}

bool writePatchBackupDir(SettingsStore& store, const std::string& folder)
{
    auto key = store.createKey();
    if (!key)
        return false;
    writeString(*key, "InitialPatBackupDir", folder);
    // Success is what closing the key reports.
    return key->close();
}

PatchStartSettings readPatchStartSettings(SettingsStore& store)
{
    PatchStartSettings s;
    std::uint32_t word = 0;
    if (auto key = store.openKey()) {
        readDword(*key, "InitialStatus", word);
        readString(*key, "InitialPatDir", s.initialPatDir);
        key->close();
    }
    // Runs even when no key opened: word is then still 0, so the flags come from runningFlags(0).
    s.flags = runningFlags(word);
    return s;
}

} // namespace kx
