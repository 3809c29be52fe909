#include "core/undo_journal.h"

#include "core/editor.h"
#include "shell/command_ids.h"

namespace kx {

void emptyJournal(Editor& ed)
{
    ed.journal.undo.clear();
    ed.journal.redo.clear();
    ed.journal.replaying = 0;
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

} // namespace kx
