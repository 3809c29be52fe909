#include "shell/command_state.h"

#include "editor/clipboard_ops.h"
#include "editor/editor.h"
#include "shell/command_ids.h"
#include "view/caret_selection.h"

namespace kx {

void setEditProhibited(Editor& ed, bool on)
{
    ed.doc.editProhibited = on;
    ed.shell.setCommandChecked(cmd::EditProhibit, on);
    updateCutCommand(ed);
    updateDeleteCommand(ed);
    updatePasteCommand(ed, true);
    updateUndoRedoCommands(ed);
    remakeCaret(ed);
}

void updateCutCommand(Editor& ed)
{
    bool on = !ed.doc.editProhibited && ed.view.hasSelection();
    ed.shell.setCommandEnabled(cmd::Cut, on);
    ed.shell.setToolbarButtonEnabled(button::Cut, on);
}

void updateDeleteCommand(Editor& ed)
{
    bool off = ed.doc.editProhibited || (!ed.view.hasSelection() && ed.view.caretOffset() == ed.doc.length);
    ed.shell.setCommandEnabled(cmd::Delete, !off);
}

void updateCopyCommands(Editor& ed)
{
    bool on = ed.view.hasSelection();
    ed.shell.setCommandEnabled(cmd::Copy, on);
    ed.shell.setCopyAsTextEnabled(on);
    ed.shell.setToolbarButtonEnabled(button::Copy, on);
}

void enableSearchCommands(Editor& ed, bool on)
{
    ed.shell.setCommandEnabled(cmd::FindNext, on);
    ed.shell.setCommandEnabled(cmd::FindPrevious, on);
    ed.shell.setCommandEnabled(cmd::FindFromTop, on);
    ed.shell.setToolbarButtonEnabled(button::FindNext, on);
    ed.shell.setToolbarButtonEnabled(button::FindPrevious, on);
}

void updateUndoRedoCommands(Editor& ed)
{
    bool undoOn = !ed.doc.editProhibited && ed.journal.undo.count > 0;
    bool redoOn = !ed.doc.editProhibited && ed.journal.redo.count > 0;
    ed.shell.setCommandEnabled(cmd::Undo, undoOn);
    ed.shell.setToolbarButtonEnabled(button::Undo, undoOn);
    ed.shell.setCommandEnabled(cmd::Redo, redoOn);
    ed.shell.setToolbarButtonEnabled(button::Redo, redoOn);
}

void CommandState::undoStateChanged() { updateUndoRedoCommands(ed_); }

void CommandState::lengthChanged() { ed_.shell.updateStatusSize(); }

void CommandState::caretMoved() { ed_.shell.updateStatusPosition(); }

void CommandState::selectionChanged()
{
    updateCopyCommands(ed_);
    updateCutCommand(ed_);
    updateDeleteCommand(ed_);
}

void CommandState::inputModeChanged() { ed_.shell.updateStatusMode(); }

void CommandState::windowFitChanged() { ed_.shell.setCommandChecked(cmd::WindowFit, ed_.flags.has(status::WindowFit)); }

} // namespace kx
