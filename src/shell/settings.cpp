#include "shell/settings.h"

#include "editor/editor.h"
#include "platform/settings_store.h"
#include "shell/added_histories.h"
#include "shell/recent_files.h"

#include <cstdio>

namespace kx {
namespace {

constexpr const char* kSearchHistory = "SearchHistory_";
// UTF-8 and EUC-JP, which the flag word's two bits cannot name: stored as a
// value of their own while the bits hold Shift-JIS, and read only while they
// still do (a program that knows only the bits may have changed them since).
constexpr const char* kOwnCharCode = "CharacterCode";
constexpr const char* kFileHistory = "FileHistory_";
// A font dimension beyond this is no font anybody chose; it counts as missing.
constexpr std::int32_t kMaxFontDimension = 32767;

bool readEdge(const SettingsKey& key, const char* name, std::int32_t& edge)
{
    std::int32_t v = 0;
    if (!readDword(key, name, v) || v < -kMaxWindowCoordinate - 1 || v > kMaxWindowCoordinate)
        return false;
    edge = v;
    return true;
}

void readFontDimension(const SettingsKey& key, const char* name, std::int32_t& field)
{
    std::int32_t v = 0;
    if (readDword(key, name, v) && v >= -kMaxFontDimension && v <= kMaxFontDimension)
        field = v;
}

// The inspector's switches: values of their own, 0 or 1; anything else
// counts as missing.
constexpr const char* kInspectorShown = "InspectorShown";
constexpr const char* kInspectorOnLeft = "InspectorOnLeft";
constexpr const char* kInspectorBigEndian = "InspectorBigEndian";

void readSwitch(const SettingsKey& key, const char* name, bool& field)
{
    std::uint32_t v = 0;
    if (readDword(key, name, v) && v <= 1)
        field = v == 1;
}

} // namespace

void readInspectorSettings(const SettingsKey& key, InspectorSettings& s)
{
    readSwitch(key, kInspectorShown, s.shown);
    readSwitch(key, kInspectorOnLeft, s.onLeft);
    readSwitch(key, kInspectorBigEndian, s.bigEndian);
}

void writeInspectorSettings(SettingsKey& key, const InspectorSettings& s)
{
    writeDword(key, kInspectorShown, s.shown ? 1 : 0);
    writeDword(key, kInspectorOnLeft, s.onLeft ? 1 : 0);
    writeDword(key, kInspectorBigEndian, s.bigEndian ? 1 : 0);
}

std::string historyValueName(const char* prefix, int index)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", unsigned(index));
    return std::string(prefix) + buf;
}

std::vector<std::string> readHistoryList(const SettingsKey& key, const char* prefix)
{
    std::vector<std::string> texts;
    for (int k = 0; k < kSearchHistoryLimit; ++k) {
        std::string text;
        if (!readString(key, historyValueName(prefix, k), text))
            break;
        texts.push_back(std::move(text));
    }
    return texts;
}

void writeHistoryList(SettingsKey& key, const char* prefix, const std::vector<std::string>& texts)
{
    int k = 0;
    // A text that would not read back would end the list there: such a text
    // is left out, so the ones after it still come back.
    for (const std::string& text : texts)
        if (k < kSearchHistoryLimit && text.size() <= kMaxSettingsText && text.find('\0') == std::string::npos)
            writeString(key, historyValueName(prefix, k++), text);
    // Reading stops at the first missing entry: without this, an older entry
    // further on would come back as if it belonged to this list.
    if (k < kSearchHistoryLimit)
        key.remove(historyValueName(prefix, k));
}

StartupSettings readStartupSettings(SettingsStore& store)
{
    StartupSettings s;
    if (auto key = store.openKey()) {
        readFontDimension(*key, "FontHeight", s.viewFont.height);
        readFontDimension(*key, "FontWidth", s.viewFont.width);
        readString(*key, "FontName", s.viewFont.faceName);
        std::uint32_t word = 0;
        if (readDword(*key, "InitialStatus", word)) {
            s.flags.value = word;
            if (word & status::FontItalic)
                s.viewFont.italic = true;
            if (word & status::FontBold)
                s.viewFont.weight = 700;
            if (word & status::Maximized)
                s.showMaximized = true;
        }
        WindowRect r;
        bool left = readEdge(*key, "WindowPosLeft", r.left);
        bool right = readEdge(*key, "WindowPosRight", r.right);
        bool top = readEdge(*key, "WindowPosTop", r.top);
        bool bottom = readEdge(*key, "WindowPosBottom", r.bottom);
        key->close();
        // One edge missing voids all four; so does a rectangle with no area,
        // which no window ever had.
        if (left && right && top && bottom && r.width() > 0 && r.height() > 0)
            s.windowRect = r;
    }
    s.flags = runningFlags(s.flags.value);
    return s;
}

void readCreationSettings(SettingsStore& store, Editor& ed, std::vector<std::string>& searchHistory,
                          RecentFiles& recent)
{
    clearRecentFiles(recent);
    searchHistory.clear();
    auto key = store.openKey();
    if (!key) {
        ed.view.charCodeMode = CharCodeShiftJis;
        return;
    }
    std::uint32_t word = 0;
    if (readDword(*key, "InitialStatus", word)) {
        ed.view.charCodeMode = charCodeModeOf(word);
        ed.searchMethod = searchMethodOf(word);
        std::uint32_t own = 0;
        if (ed.view.charCodeMode == flagWordCharCode(CharCodeUtf8) && readDword(*key, kOwnCharCode, own) &&
            readsOwnCharacters(std::int32_t(own)))
            ed.view.charCodeMode = std::int32_t(own);
    } else {
        ed.view.charCodeMode = CharCodeShiftJis;
    }
    searchHistory = readHistoryList(*key, kSearchHistory);
    // From the oldest to the newest, so that each one pushes the earlier down.
    for (int n = kRecentSlots - 1; n >= 0; --n) {
        std::string path;
        if (readString(*key, historyValueName(kFileHistory, n), path))
            addRecentFile(recent, path);
    }
    readString(*key, "InitialDir", ed.doc.initialDir);
    readString(*key, "InitialPatDir", ed.initialPatDir);
    readInspectorSettings(*key, ed.inspector);
    readAddedHistories(*key, ed);
    key->close();
}

bool saveSettings(SettingsStore& store, const Editor& ed, const WindowRect& normalRect,
                  const std::vector<std::string>& searchHistory, const RecentFiles& recent)
{
    if (!ed.settingsSaveEnabled)
        return false;
    auto key = store.createKey();
    if (!key)
        return false;
    writeDword(*key, "WindowPosLeft", std::uint32_t(normalRect.left));
    writeDword(*key, "WindowPosRight", std::uint32_t(normalRect.right));
    writeDword(*key, "WindowPosTop", std::uint32_t(normalRect.top));
    writeDword(*key, "WindowPosBottom", std::uint32_t(normalRect.bottom));
    writeDword(*key, "InitialStatus", storedStatus(ed.flags, ed.view.charCodeMode, ed.searchMethod, ed.viewFont));
    if (readsOwnCharacters(ed.view.charCodeMode))
        writeDword(*key, kOwnCharCode, std::uint32_t(ed.view.charCodeMode));
    else
        key->remove(kOwnCharCode);
    writeHistoryList(*key, kSearchHistory, searchHistory);
    writeDword(*key, "FontHeight", std::uint32_t(ed.viewFont.height));
    writeDword(*key, "FontWidth", std::uint32_t(ed.viewFont.width));
    writeString(*key, "FontName", ed.viewFont.faceName);
    for (int n = 0; n < kRecentSlots; ++n)
        writeString(*key, historyValueName(kFileHistory, n), recent.recentFiles[std::size_t(n)]);
    writeString(*key, "InitialDir", ed.doc.initialDir);
    writeString(*key, "InitialPatDir", ed.initialPatDir);
    writeInspectorSettings(*key, ed.inspector);
    writeAddedHistories(*key, ed);
    return key->close();
}

void readCreationSettings(SettingsStore& store, Editor& ed, RecentFiles& recent)
{
    std::vector<std::string> texts;
    readCreationSettings(store, ed, texts, recent);
    ed.searchHistory.setEntries(std::move(texts));
}

bool saveSettings(SettingsStore& store, const Editor& ed, const WindowRect& normalRect, const RecentFiles& recent)
{
    return saveSettings(store, ed, normalRect, ed.searchHistory.entries(), recent);
}

void deleteSettings(SettingsStore& store, Editor& ed)
{
    store.deleteKey();
    ed.settingsSaveEnabled = false;
}

} // namespace kx
