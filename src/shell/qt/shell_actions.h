#pragma once
// The Qt side of the desktop ties: the "Open with" entry with our icon, and
// the reading of a drop of files.

#include "platform/qt/qt_dropped_files.h"

#include <string>
#include <vector>

class QWidget;

namespace kx {

struct Editor;
class SettingsStore;

// The icon's PNG files as they are compiled in, by size.
std::vector<std::pair<int, std::string>> programIconFiles();

// The entry for this executable in $XDG_DATA_HOME/applications, with the
// question and messages.
void makeDesktopEntryForThisProgram(Editor& ed);

// Takes a drop on the main window: raises and activates the window, then
// opens the first file after the save question.
void takeDroppedFiles(QWidget* window, Editor& ed, const std::vector<std::string>& paths);

} // namespace kx
