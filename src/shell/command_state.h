#pragma once
// Which commands and buttons are enabled, derived from the editor's state
// and handed to the main window through its sink.

#include "core/document_listener.h"

namespace kx {

struct Editor;

void setEditProhibited(Editor& ed, bool on);
void updateCutCommand(Editor& ed);
void updateDeleteCommand(Editor& ed);
// Copy, the "copy as text" pop-up and the copy button follow the selection.
void updateCopyCommands(Editor& ed);
void enableSearchCommands(Editor& ed, bool on);
// Enables undo (40006) and redo (40007) with their buttons while the document
// may be edited and the stack holds a record.
void updateUndoRedoCommands(Editor& ed);

// The editor's listener: each announcement becomes the sink calls that show it.
class CommandState : public DocumentListener {
public:
    explicit CommandState(Editor& ed) : ed_(ed) {}
    void undoStateChanged() override;
    void lengthChanged() override;
    void caretMoved() override;
    void selectionChanged() override;
    void inputModeChanged() override;
    void windowFitChanged() override;

private:
    Editor& ed_;
};

} // namespace kx
