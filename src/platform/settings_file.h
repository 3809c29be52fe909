#pragma once
// The settings key as one text file: the folder plays the parent key
// (Software\Tarnwick), the file the key itself. The text reads like a
// registry export, one value a line:
//
//     [Software\Tarnwick\Kestrix]
//     "FontHeight"=dword:fffffff0
//     "FontName"="IPAGothic"
//
// Saving writes a temporary file in the same folder and renames it over the
// old one, so a reader sees either the old or the new file, whole, and of
// two processes saving at once the last one wins.

#include "platform/settings_store.h"

#include <string>
#include <string_view>

namespace kx {

// $XDG_CONFIG_HOME/Tarnwick, or ~/.config/Tarnwick when that is not set (or
// not an absolute path, which the base directory rules ignore).
std::string defaultSettingsFolder();
inline constexpr const char* kSettingsFileName = "Kestrix.conf";

struct ParsedSettings {
    SettingsValueList values;
    int damagedLines = 0; // lines that were neither a value, a comment nor the key's header
};

// Reads every sound line; a damaged line is skipped, a duplicate name takes
// the last value.
ParsedSettings parseSettingsText(std::string_view text);
std::string formatSettingsText(const SettingsValueList& values);

class SettingsFile : public SettingsStore {
public:
    SettingsFile(std::string folder, std::string fileName = kSettingsFileName);
    const std::string& folder() const { return folder_; }
    const std::string& path() const { return path_; }
    // Where a damaged file is kept before it is replaced.
    std::string damagedCopyPath() const { return path_ + ".damaged"; }

    std::unique_ptr<SettingsKey> openKey() override;
    std::unique_ptr<SettingsKey> createKey() override;
    bool deleteKey() override;
    std::string location() const override { return path_; }

private:
    std::string folder_;
    std::string path_;
};

} // namespace kx
