#pragma once
// The document's edit prohibition, switched on and off with what follows it.

namespace kx {

struct Editor;

// Sets the prohibition and announces it; paste, undo and redo are announced
// again since they follow it, and the caret takes the matching shape.
void setEditProhibited(Editor& ed, bool on);

} // namespace kx
