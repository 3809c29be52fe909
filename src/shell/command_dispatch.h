#pragma once
// What each command of the menus, accelerators, toolbar and context menu
// does, over the editor and the few things only the window itself can do.
// The main window turns its events into run(); tests drive it with a
// recording frame.

#include <cstdint>
#include <string>

namespace kx {

struct Editor;
struct RecentFiles;
class ShellSink;

// The window's part of the commands: other windows, the frame, the search
// box and the menus that are rebuilt.
class CommandFrame {
public:
    virtual ~CommandFrame() = default;
    // Closes the main window at once, without asking again.
    virtual void closeWindow() = 0;
    virtual void showProperties() = 0;
    virtual void chooseFont() = 0;
    virtual void makeDesktopEntry() = 0;
    virtual void openPatchCreationWindow() = 0;
    virtual void openPatchApplicationWindow() = 0;
    // Asks and removes the settings; true when they are gone.
    virtual bool deleteSettings() = 0;
    // The window's width follows the fit switch: locked to the fitted width
    // or free.
    virtual void applyWidthLock() = 0;
    virtual void setAlwaysOnTop(bool on) = 0;
    // A window still reads the document's bytes where they lie (a checksum
    // run): no command may change them until it is over.
    virtual bool documentInUse() const = 0;
    virtual void showChecksums() = 0;
    // The data inspector's switches: shown, on the left, big endian.
    virtual void inspectorSwitch(int command) = 0;
    // The replace window, opened or brought back; the go-to dialog.
    virtual void showReplace() = 0;
    virtual void showGoTo() = 0;
    virtual void focusSearchBox() = 0;
    virtual std::string searchText() const = 0;
    virtual void searchHistoryChanged() = 0;
    virtual void searchMethodButtonChanged() = 0;
    virtual void charCodeButtonChanged() = 0;
    virtual void recentFilesChanged() = 0;
};

class CommandDispatch {
public:
    CommandDispatch(Editor& ed, RecentFiles& recent, ShellSink& shell, CommandFrame& frame)
        : ed_(ed), recent_(recent), shell_(shell), frame_(frame)
    {
    }
    // Carries out a command; an id that names none does nothing. While the
    // document is in use every command only beeps.
    void run(int command);
    // The character column's code (0 ASCII, 1 Shift-JIS, 2 Unicode) with its
    // radio mark and button; another value changes nothing.
    void setCharCodeMode(std::int32_t mode);
    // The character code, the search method and the switches as the editor
    // holds them, marked in the menus and on the buttons.
    void showSwitches();

private:
    void search(int command);
    void toggleFlag(std::uint32_t bit, int command);

    Editor& ed_;
    RecentFiles& recent_;
    ShellSink& shell_;
    CommandFrame& frame_;
};

} // namespace kx
