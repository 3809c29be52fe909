#pragma once
// What the editor announces beyond the document's own changes, in its own
// terms. The shell decides what each one means for its menus, buttons and
// frame; the editor never names a command.

#include <cstdint>
#include <string>

namespace kx {

class EditorSink {
public:
    virtual ~EditorSink() = default;
    virtual void titleChanged(const std::string& title) = 0;
    virtual void recentFileAdded(const std::string& path) = 0;
    // The document has a file on disk to be read again.
    virtual void reloadAvailable(bool available) = 0;
    // The clipboard holds a block that may be pasted here.
    virtual void pasteAvailable(bool available) = 0;
    virtual void editProhibitedChanged(bool prohibited) = 0;
    virtual void searchMethodChanged(std::int32_t method) = 0;
    // The search box's look follows the document (its path, the address
    // form): it is to be drawn again.
    virtual void searchBoxLookChanged() = 0;
    // The file about to be opened is a patch file, to be applied instead.
    virtual void patchFileToApply() = 0;
};

} // namespace kx
