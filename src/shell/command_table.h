#pragma once
// The menu bar as the menu resource lays it out, the help text of every
// command, and the two accelerator tables: data the main window renders and
// consults, kept apart from any window so that it can be checked whole.

#include <optional>
#include <string>
#include <vector>

namespace kx {

// One entry of a menu: a command item, a separator, or a pop-up holding
// entries of its own.
struct MenuEntry {
    enum class Kind { Item, Separator, Popup };
    Kind kind = Kind::Item;
    int command = 0;  // items only
    std::string text; // "&" marks the mnemonic; after "\t" the shortcut text
    bool grayed = false;
    bool radio = false; // one of a group that carries one radio mark
    bool checkable = false;
    std::vector<MenuEntry> entries; // pop-ups only
};

struct MenuBarMenu {
    std::string title;
    std::vector<MenuEntry> entries;
};

// The five menus. The File menu's recent-file items are inserted at run
// time at position 9 and after; the list here has none.
const std::vector<MenuBarMenu>& menuBarTable();

class MenuModel;
// The File menu's entries from its model, recent files included.
std::vector<MenuEntry> fileMenuEntries(const MenuModel& model);

// Position of the Edit menu's "テキスト形式でコピー(&E)" pop-up, by which its
// enabling addresses it.
inline constexpr int kCopyAsTextPosition = 5;

// The status bar's text for a command: its help text, or " " (one space)
// for an id outside 40001-40045 and the added commands.
std::string menuHelpText(int command);

// The keys of the accelerator tables as virtual keys: letters by their
// upper-case code, F3 and Enter by their own.
inline constexpr int kKeyReturn = 0x0D;
inline constexpr int kKeyF3 = 0x72;

struct AcceleratorKey {
    int key = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool operator==(const AcceleratorKey&) const = default;
};

struct Accelerator {
    AcceleratorKey key;
    int command = 0;
    bool inViewTable = false;  // 105: the view has the focus
    bool inOtherTable = false; // 108: any other child has it
};

const std::vector<Accelerator>& acceleratorTable();

// The command a key gives in a table (105 or 108), when it gives one.
std::optional<int> acceleratorCommand(int table, const AcceleratorKey& key);

} // namespace kx
