#pragma once
// The File menu's two patch commands: each opens its window over the main
// window with the editor's flags, folders and document.

#include <string>

class QWidget;

namespace kx {

struct Editor;
class PatchApplicationWindow;
class PatchCreationWindow;
class SettingsStore;

// Command 40037: opens the creation window over the owner, unless a patch
// window is already open (then nothing happens and null comes back).
PatchCreationWindow* openPatchCreationWindow(QWidget* owner, Editor& ed, SettingsStore* settings);

// Command 40038: opens the application window over the owner with the
// handed-over patch path (may be empty), unless a patch window is already
// open (then nothing happens and null comes back).
PatchApplicationWindow* openPatchApplicationWindow(QWidget* owner, Editor& ed, SettingsStore* settings,
                                                   const std::string& patchPath);
// The same on the editor's handed-over path (a patch file the editor was
// asked to open): used once, emptied when the window opens.
PatchApplicationWindow* openPatchApplicationWindow(QWidget* owner, Editor& ed, SettingsStore* settings);

} // namespace kx
