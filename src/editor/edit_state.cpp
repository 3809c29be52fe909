/*
 * Stores the flag before announcing anything, because paste, undo and the caret's shape are then
 * worked out from it.
 */
#include "editor/edit_state.h"

#include "editor/clipboard_ops.h"
#include "editor/editor.h"
#include "view/caret_selection.h"

namespace kx {

void setEditProhibited(Editor& ed, bool on)
{
    ed.doc.editProhibited = on;
    ed.sink.editProhibitedChanged(on);
    updatePasteAvailable(ed);
    ed.events().undoStateChanged();
    remakeCaret(ed);
}

} // namespace kx
