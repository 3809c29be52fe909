#pragma once
// The list of the four most recently used files and its items in the File
// menu. The menu is kept as a model, item by item as the window shows it,
// so that the window only has to draw what the model says.

#include "shell/command_ids.h"

#include <array>
#include <string>
#include <vector>

namespace kx {

struct Editor;

struct MenuItem {
    int command = 0; // 0 for a separator
    std::string text;
    bool grayed = false;
    bool separator() const { return command == 0; }
};

// A menu addressed by position or by command, as the window system's own.
class MenuModel {
public:
    MenuModel() = default;
    explicit MenuModel(std::vector<MenuItem> items) : items_(std::move(items)) {}
    const std::vector<MenuItem>& items() const { return items_; }
    int positionOf(int command) const; // -1 when absent
    void insertAt(int position, MenuItem item);
    bool insertBefore(int command, MenuItem item);
    bool setText(int command, const std::string& text);
    bool removeCommand(int command);
    bool removeAt(int position);

private:
    std::vector<MenuItem> items_;
};

// The File menu as the menu resource makes it, without recent files.
MenuModel standardFileMenu();

inline constexpr int kRecentSlots = 4;
inline constexpr int kFirstRecentCommand = cmd::RecentFile1;
inline constexpr int kFirstRecentPosition = 9;

struct RecentFiles {
    std::array<std::string, kRecentSlots> recentFiles; // slot 0 the most recent
    int recentCount = 0;
    MenuModel fileMenu = standardFileMenu();
};

// "&1 path": the digit is the item's mnemonic; an "&" in the path is doubled
// so that it shows as itself.
std::string recentMenuText(int slot, const std::string& path);

// Puts a path at the top (an empty one does nothing). A path already listed,
// in any letter case, moves up with the case now given; a fifth one pushes
// the oldest out.
void addRecentFile(RecentFiles& recent, const std::string& path);
// Empties the slots and takes their items and separator out of the menu.
void clearRecentFiles(RecentFiles& recent);
// Command 40042 + slot: asks to save, then loads the file or, when it no
// longer exists, takes it out of the list with a warning.
void openRecentFile(Editor& ed, RecentFiles& recent, int slot);

} // namespace kx
