/*
 * Turns text typed for an inspector field into bytes and overwrites them in place, without
 * changing the document's length.
 */
#include "editor/inspector_edit.h"

#include "editor/document_io.h"
#include "editor/edit_refresh.h"
#include "editor/editor.h"
#include "editor/journal_records.h"
#include "platform/prompts.h"
#include "view/caret_selection.h"

#include <cstring>

namespace kx {

std::int32_t inspectorOffset(const ViewState& v) { return v.hasSelection() ? v.selectionStart : v.caretOffset(); }

bool overwriteAt(Editor& ed, std::int32_t offset, std::span<const std::uint8_t> bytes)
{
    Document& doc = ed.doc;
    ViewState& v = ed.view;
    const std::int64_t end = std::int64_t(offset) + std::int64_t(bytes.size());
    // The bytes must fit in the file: with length 10, four bytes at 6 are accepted, while at 7
    // they would end at 11 and are refused.
    if (doc.editProhibited || bytes.empty() || offset < 0 || end > doc.length)
        return false;
    // recordOverwrite takes no position, so the caret moves first; this copy undoes that when
    // recording fails.
    const ViewState before = v;
    caretTo(v, offset, true);
    v.pendingLeadByte = 0;
    if (!recordOverwrite(ed, std::int32_t(bytes.size()))) {
        v = before;
        return false;
    }
    adjustModified(ed, +1);
    std::memcpy(doc.bytes() + offset, bytes.data(), bytes.size());
    finishEdit(ed, repaint::TypedOverwrite);
    return true;
}

bool enterInspectorValue(Editor& ed, InspectorField field, std::string_view text, bool bigEndian)
{
    const std::int32_t p = inspectorOffset(ed.view);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (field == InspectorField::Character)
        bytes = typedCharacterBytes(text, ed.view.charCodeMode);
    else if (fieldEditable(field))
        bytes = fieldBytes(field, text, bigEndian);
    // Text that gives no bytes, a field that cannot be edited and a refused write all end in the
    // same beep.
    if (!bytes || !overwriteAt(ed, p, *bytes)) {
        ed.prompts.beep();
        return false;
    }
    return true;
}

} // namespace kx
