#include "editor/goto_command.h"

#include "editor/editor.h"
#include "editor/search_commands.h"
#include "platform/prompts.h"

namespace kx {

GotoResult goToRange(Editor& ed, const GotoInput& in)
{
    const bool addresses = ed.flags.has(status::ShowMemoryAddress) && ed.doc.sectionMap.exists();
    const GotoResult r =
        resolveGoto(in, ed.view.caretOffset(), ed.doc.length, addresses ? &ed.doc.sectionMap : nullptr);
    if (!r.ok()) {
        ed.prompts.beep();
        return r;
    }
    moveToRange(ed, r.start, r.count);
    return r;
}

} // namespace kx
