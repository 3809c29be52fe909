#pragma once
// Files dropped on the main window and the deletion of the settings.

#include <string>
#include <vector>

namespace kx {

struct Editor;
class SettingsStore;

// A drop of local files: the first is opened, after the save question; a
// cancelled question forgets the path. A patch file goes to the patch
// application window when the settings say so (as loading decides).
void openDroppedFiles(Editor& ed, const std::vector<std::string>& paths);

// The delete-settings question, naming the file at `location` (empty: a
// store without a file).
std::string deleteSettingsQuestion(const std::string& location);

// The delete-settings command: asks (No is the default); on Yes removes the
// settings (and their folder when nothing else is in it), stops the settings
// from being written at exit and answers true: the main window then closes
// at once, without the save question.
bool deleteSettings(Editor& ed, SettingsStore* store);

} // namespace kx
