#pragma once
// The view's context menu: the Edit menu's entries from undo to select all,
// taken from the one command table without their shortcut texts, grayed by
// the editor's state.

#include "shell/command_table.h"

#include <functional>
#include <vector>

namespace kx {

struct Editor;

// mainMenuEnabled answers whether the main menu's item is enabled (cut,
// paste and delete follow it); undo, redo, copy and the copy-as-text pop-up
// follow the editor.
std::vector<MenuEntry> viewContextMenu(const Editor& ed, const std::function<bool(int)>& mainMenuEnabled);

} // namespace kx
