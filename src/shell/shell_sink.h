#pragma once
// The main window's frame as the command state addresses it: the title, the
// status bar, commands and buttons by id, and the few requests it makes.
// CommandState and CommandDispatch call it; the main window implements it,
// tests record it.

#include <string>

namespace kx {

class ShellSink {
public:
    virtual ~ShellSink() = default;
    virtual void setTitle(const std::string& title) = 0;
    // Menu command (and its toolbar button, where it has one) enabled or grayed.
    virtual void setCommandEnabled(int command, bool enabled) = 0;
    // The Edit menu's "テキスト形式でコピー(&E)" pop-up, addressed by position.
    virtual void setCopyAsTextEnabled(bool enabled) = 0;
    virtual void setToolbarButtonEnabled(int button, bool enabled) = 0;
    virtual void updateStatusPosition() = 0;
    virtual void updateStatusSize() = 0;
    virtual void updateStatusMode() = 0;
    virtual void setCommandChecked(int command, bool checked) = 0;
    virtual void addRecentFile(const std::string& path) = 0;
    virtual void redrawSearchEdit() = 0;
    // Asks the main window to carry out a command (40038 opens the patch
    // application window on the pending path).
    virtual void postCommand(int command) = 0;
};

} // namespace kx
