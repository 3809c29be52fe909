/*
 * Resolves the whole input against caret, length and any shown section map before moving, so an
 * error leaves the view alone.
 */
#include "editor/goto_command.h"

#include "editor/editor.h"
#include "editor/search_commands.h"
#include "platform/prompts.h"

namespace kx {

GotoResult goToRange(Editor& ed, const GotoInput& in)
{
    const GotoResult r = resolveGoto(in, ed.view.caretOffset(), ed.doc.length, shownSectionMap(ed));
    if (!r.ok()) {
        ed.prompts.beep();
        return r;
    }
    moveToRange(ed, r.start, r.count);
    return r;
}

} // namespace kx
