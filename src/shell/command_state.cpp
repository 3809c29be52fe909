#include "shell/command_state.h"

#include "core/clipboard_ops.h"
#include "core/editor.h"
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

} // namespace kx
