#pragma once
// The lists of the replace window and the go-to dialog in the settings:
// values of their own ("ReplaceFindHistory_%X", "ReplaceWithHistory_%X",
// "GotoHistory_%X"), read and written as the search box's list is, so that
// a settings file without them reads exactly as before.

namespace kx {

class SettingsKey;
struct Editor;

void readAddedHistories(const SettingsKey& key, Editor& ed);
void writeAddedHistories(SettingsKey& key, const Editor& ed);

} // namespace kx
