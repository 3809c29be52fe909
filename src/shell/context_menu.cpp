/*
 * Walks the Edit menu's table from the top, copies each entry, strips its shortcut text and
 * decides afresh whether it is grayed. The table itself is only read, so the menu bar keeps its
 * own texts.
 */
#include "shell/context_menu.h"

#include "editor/editor.h"
#include "shell/command_ids.h"

namespace kx {
namespace {

constexpr std::size_t kEditMenu = 1;

// Cuts at the first tab: "Copy\tCtrl+C" becomes "Copy". Without a tab find() gives npos and the
// whole text stays.
std::string withoutShortcut(const std::string& text) { return text.substr(0, text.find('\t')); }

} // namespace

std::vector<MenuEntry> viewContextMenu(const Editor& ed, const std::function<bool(int)>& mainMenuEnabled)
{
    const bool prohibited = ed.doc.editProhibited;
    const bool empty = !ed.view.hasSelection();
    std::vector<MenuEntry> entries;
    for (const MenuEntry& e : menuBarTable()[kEditMenu].entries) {
        MenuEntry entry = e;
        entry.text = withoutShortcut(e.text);
        switch (e.kind) {
        case MenuEntry::Kind::Separator: break;
        case MenuEntry::Kind::Popup: entry.grayed = empty; break;
        case MenuEntry::Kind::Item:
            switch (e.command) {
            case cmd::Undo: entry.grayed = prohibited || ed.journal.undo.empty(); break;
            case cmd::Redo: entry.grayed = prohibited || ed.journal.redo.empty(); break;
            case cmd::Copy: entry.grayed = empty; break;
            case cmd::SelectAll: entry.grayed = false; break;
            default: entry.grayed = !mainMenuEnabled(e.command); break;
            }
            break;
        }
        entries.push_back(std::move(entry));
        // Tested after the push, so select all is itself the last entry of the menu.
        if (e.command == cmd::SelectAll)
            break;
    }
    return entries;
}

} // namespace kx
