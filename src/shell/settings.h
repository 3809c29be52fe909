#pragma once
// Reading and storing the program's settings: what start-up needs before
// any window exists, what the main window reads when it is made, and the one
// save when it goes away. Between those points the program works on its own
// copies only.

#include "core/search_history.h"
#include "core/status_flags.h"
#include "view/view_font.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx {

class SettingsStore;
struct Editor;
struct RecentFiles;

// The main window's normal (restored) rectangle, in screen pixels.
struct WindowRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool operator==(const WindowRect&) const = default;
};

// Edges beyond this are not a place any screen has: such an edge counts as
// missing.
inline constexpr std::int32_t kMaxWindowCoordinate = 32767;

struct StartupSettings {
    ViewFont viewFont;
    StatusFlags flags;          // with the stored-only bits cleared
    bool showMaximized = false; // the stored word had Maximized
    // All four edges, or nothing: the system places the window.
    std::optional<WindowRect> windowRect;
};

// Before the main window: the font, the flag word (masked for running) and
// the window's rectangle. A missing key or value leaves the defaults.
// The word to store: the switches with the packed fields rebuilt from the
// live state.
std::uint32_t storedStatus(const StatusFlags& flags, std::int32_t charCodeMode, std::int32_t searchMethod,
                           const ViewFont& font);

StartupSettings readStartupSettings(SettingsStore& store);

// While the main window is made: the character-code mode and the search
// method into the editor, the search texts (most recent first) until the
// first missing one, the recent files from the oldest to the newest, and the
// two dialog folders.
void readCreationSettings(SettingsStore& store, Editor& ed, std::vector<std::string>& searchHistory,
                          RecentFiles& recent);
// The same, with the search texts going to the editor's search box list.
void readCreationSettings(SettingsStore& store, Editor& ed, RecentFiles& recent);

// When the main window goes away: every value, in a fixed order, unless the
// settings were deleted (settingsSaveEnabled cleared). False when nothing
// could be stored; there is nobody left to tell.
bool saveSettings(SettingsStore& store, const Editor& ed, const WindowRect& normalRect,
                  const std::vector<std::string>& searchHistory, const RecentFiles& recent);
// The same, storing the editor's search box list.
bool saveSettings(SettingsStore& store, const Editor& ed, const WindowRect& normalRect, const RecentFiles& recent);

struct InspectorSettings;
class SettingsKey;
// The data inspector's switches (shown, on the left, big endian), read with
// the creation settings and stored with the rest.
void readInspectorSettings(const SettingsKey& key, InspectorSettings& settings);
void writeInspectorSettings(SettingsKey& key, const InspectorSettings& settings);

// Removes the settings and makes sure nothing writes them back at exit.
void deleteSettings(SettingsStore& store, Editor& ed);

inline constexpr int kSearchHistoryLimit = int(SearchHistory::kMaxEntries);
// "FileHistory_%X", "SearchHistory_%X": the index in upper-case hexadecimal.
std::string historyValueName(const char* prefix, int index);

// A list of texts stored as prefix0, prefix1, ... (most recent first): read
// up to the first missing or unreadable one; written leaving out any text
// that would not read back, with the value after the last one removed.
std::vector<std::string> readHistoryList(const SettingsKey& key, const char* prefix);
void writeHistoryList(SettingsKey& key, const char* prefix, const std::vector<std::string>& texts);

} // namespace kx
