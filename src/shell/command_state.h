#pragma once
// Which commands and buttons are enabled or checked, derived from what the
// document and the editor announce and handed to the main window through its
// sink. Only here do the editor's announcements meet command ids.

#include "core/document_listener.h"
#include "editor/editor_sink.h"

namespace kx {

struct Editor;
class ShellSink;

class CommandState : public DocumentListener, public EditorSink {
public:
    explicit CommandState(ShellSink& shell) : shell_(shell) {}
    // From now on the editor announces here, both its own news and its
    // document's.
    void attach(Editor& ed);

    void updateCutCommand();
    void updateDeleteCommand();
    // Copy, the "copy as text" pop-up and the copy button follow the selection.
    void updateCopyCommands();
    void enableSearchCommands(bool on);
    // Enables undo (40006) and redo (40007) with their buttons while the
    // document may be edited and the stack holds a record.
    void updateUndoRedoCommands();

    // DocumentListener
    void undoStateChanged() override;
    void lengthChanged() override;
    void caretMoved() override;
    void selectionChanged() override;
    void inputModeChanged() override;
    void windowFitChanged() override;

    // EditorSink
    void titleChanged(const std::string& title) override;
    void recentFileAdded(const std::string& path) override;
    void reloadAvailable(bool available) override;
    void pasteAvailable(bool available) override;
    void editProhibitedChanged(bool prohibited) override;
    void searchMethodChanged(std::int32_t method) override;
    void searchBoxLookChanged() override;
    void patchFileToApply() override;

private:
    ShellSink& shell_;
    Editor* ed_ = nullptr;
};

} // namespace kx
