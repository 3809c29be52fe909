#pragma once
// Which commands and buttons are enabled, derived from the editor's state
// and handed to the main window through its sink.

namespace kx {

struct Editor;

void setEditProhibited(Editor& ed, bool on);
void updateCutCommand(Editor& ed);
void updateDeleteCommand(Editor& ed);
// Copy, the "copy as text" pop-up and the copy button follow the selection.
void updateCopyCommands(Editor& ed);
void enableSearchCommands(Editor& ed, bool on);

} // namespace kx
