#include "editor/clipboard_ops.h"

#include "core/byte_moves.h"
#include "core/little_endian.h"
#include "core/text_export.h"
#include "editor/document_io.h"
#include "editor/edit_ops.h"
#include "editor/edit_refresh.h"
#include "editor/editor.h"
#include "editor/journal_records.h"
#include "editor/out_of_memory.h"
#include "platform/clipboard.h"
#include "platform/prompts.h"
#include "view/caret_selection.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace kx {
namespace {

// At least one byte is selected, all of them in the file.
bool selectedBytesInFile(const Editor& ed)
{
    const ViewState& v = ed.view;
    return 0 <= v.selectionStart && v.selectionStart < v.selectionEnd && v.selectionEnd <= ed.doc.length;
}

enum class Placed { Yes, NotOpened, NoMemory };

Placed placeText(Editor& ed, TextForm form)
{
    const Document& doc = ed.doc;
    const std::int32_t s = ed.view.selectionStart, e = ed.view.selectionEnd;
    // The room first, so that the one block the clipboard keeps is the only
    // one made, and is refused whole when it cannot be had.
    char* room = ed.clipboard->prepareText(clipboardTextCapacity(doc, s, e, form, ed.view.charCodeMode));
    if (!room)
        return Placed::NoMemory;
    const std::size_t length = writeClipboardText(room, doc, s, e, form, ed.view.charCodeMode);
    return ed.clipboard->placeText(length) ? Placed::Yes : Placed::NotOpened;
}

Placed placeOnClipboard(Editor& ed, CopyForm form)
{
    switch (form) {
    case CopyForm::Binary: {
        const std::int32_t n = ed.view.selectionEnd - ed.view.selectionStart;
        std::vector<std::uint8_t> block = privateBlockOf(ed.doc.bytes() + ed.view.selectionStart, n);
        const bool placed =
            n <= kPlainTextCopyLimit
                ? ed.clipboard->setPrivateBlockWithText(block, {hexSequenceLength, writeHexSequenceText})
                : ed.clipboard->setPrivateBlock(block);
        return placed ? Placed::Yes : Placed::NotOpened;
    }
    case CopyForm::String: return placeText(ed, TextForm::String);
    case CopyForm::HexSequence: return placeText(ed, TextForm::HexSequence);
    case CopyForm::DumpList: return placeText(ed, TextForm::DumpList);
    case CopyForm::SourceArray: return placeText(ed, TextForm::SourceArray);
    }
    return Placed::NotOpened;
}

} // namespace

std::vector<std::uint8_t> privateBlockOf(const std::uint8_t* bytes, std::int32_t n)
{
    std::vector<std::uint8_t> block(std::size_t(n) + 5);
    writeLe32(block.data(), std::uint32_t(n));
    if (n > 0)
        std::memcpy(block.data() + 4, bytes, std::size_t(n));
    block.back() = 0;
    return block;
}

std::optional<std::vector<std::uint8_t>> privateBlockData(const std::vector<std::uint8_t>& block)
{
    if (block.size() < 4)
        return std::nullopt;
    const std::uint32_t n = readLe32(block.data());
    // A block that does not hold the bytes it counts (another program may
    // have put anything under our type) is not pasted.
    if (n > std::uint32_t(std::numeric_limits<std::int32_t>::max()) || block.size() - 4 < n)
        return std::nullopt;
    return std::vector<std::uint8_t>(block.begin() + 4, block.begin() + 4 + std::ptrdiff_t(n));
}

bool copySelectionTo(Editor& ed, CopyForm form)
{
    if (!ed.clipboard || !selectedBytesInFile(ed))
        return false;
    Placed placed = Placed::NoMemory;
    try {
        placed = placeOnClipboard(ed, form);
    } catch (const std::bad_alloc&) {
        placed = Placed::NoMemory;
    }
    if (placed == Placed::NoMemory) {
        // Nothing was copied: the clipboard keeps what it held.
        ed.prompts.messageBox(kOutOfMemory, MbOk | MbIconError);
        return false;
    }
    if (placed == Placed::Yes)
        updatePasteAvailable(ed);
    return placed == Placed::Yes;
}

void copySelection(Editor& ed, CopyForm form) { copySelectionTo(ed, form); }

void cutSelection(Editor& ed)
{
    if (ed.doc.editProhibited)
        return;
    // The bytes are removed only once they are on the clipboard.
    if (copySelectionTo(ed, CopyForm::Binary))
        deleteAtCaret(ed, false);
}

bool pasteAvailable(const Editor& ed)
{
    return !ed.doc.editProhibited && ed.clipboard && ed.clipboard->hasPrivateBlock();
}

bool updatePasteAvailable(Editor& ed)
{
    const bool available = pasteAvailable(ed);
    ed.sink.pasteAvailable(available);
    return available;
}

namespace {

// One reading of the private block: the count and the bytes recorded, grown
// for and pasted are then those of the same block. Nothing when there is
// none or it cannot be held.
std::optional<std::vector<std::uint8_t>> readPastedBytes(Editor& ed)
{
    try {
        if (auto block = ed.clipboard->privateBlock())
            return privateBlockData(*block);
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}

// Where and how a paste of n bytes goes.
struct PastePlan {
    std::int32_t n = 0;
    bool replacing = false; // over the selection
    bool inserting = false; // over the selection or in insert mode
    std::int32_t at = 0;    // where the bytes land
};

PastePlan planPaste(const ViewState& v, std::int32_t n)
{
    PastePlan plan;
    plan.n = n;
    plan.replacing = v.hasSelection();
    plan.inserting = plan.replacing || v.insertMode;
    plan.at = plan.replacing ? v.selectionStart : v.caretOffset();
    return plan;
}

// The storage is made first, so that a failure leaves everything as it was.
bool makePasteRoom(Editor& ed, const PastePlan& plan)
{
    Document& doc = ed.doc;
    const ViewState& v = ed.view;
    if (plan.inserting) {
        const std::int64_t lengthAfterRemoval =
            plan.replacing ? std::int64_t(doc.length) - (v.selectionEnd - v.selectionStart) : doc.length;
        return growBy(doc, lengthAfterRemoval + plan.n, plan.n);
    }
    return growTo(doc, std::int64_t(plan.at) + plan.n);
}

// One undo step for the paste (none while an undo or redo replays it).
bool recordPaste(Editor& ed, const PastePlan& plan)
{
    if (ed.journal.replaying != ReplayingNone)
        return true;
    const ViewState& v = ed.view;
    if (plan.replacing)
        return recordReplacement(ed, plan.n, v.selectionEnd - v.selectionStart);
    if (v.insertMode)
        return recordInsertion(ed, plan.n);
    return recordOverwrite(ed, std::min(plan.n, ed.doc.length - plan.at));
}

// Removes the selection being replaced, then inserts or overwrites.
void placePastedBytes(Editor& ed, const PastePlan& plan, const std::uint8_t* bytes)
{
    Document& doc = ed.doc;
    ViewState& v = ed.view;
    if (plan.replacing) {
        removeRange(doc, v.selectionStart, v.selectionEnd - v.selectionStart);
        v.setCaretOffset(plan.at);
        v.collapseSelectionToCaret();
    }
    if (plan.inserting) {
        insertBytes(doc, plan.at, bytes, plan.n);
    } else {
        if (std::int64_t(plan.at) + plan.n > doc.length)
            doc.length = plan.at + plan.n;
        if (plan.n > 0)
            std::memcpy(doc.bytes() + plan.at, bytes, std::size_t(plan.n));
    }
    v.setCaretOffset(plan.at + plan.n);
}

} // namespace

void pasteClipboard(Editor& ed)
{
    Document& doc = ed.doc;
    ViewState& v = ed.view;
    if (doc.editProhibited || !pasteAvailable(ed))
        return;
    const std::int32_t p0 = v.caretOffset();
    if (p0 < 0 || p0 > doc.length || v.selectionStart < 0 || v.selectionStart > v.selectionEnd ||
        v.selectionEnd > doc.length)
        return;
    const std::optional<std::vector<std::uint8_t>> data = readPastedBytes(ed);
    if (!data)
        return;
    const PastePlan plan = planPaste(v, std::int32_t(data->size()));
    if (!makePasteRoom(ed, plan))
        return;
    v.nibble = 0;
    if (!recordPaste(ed, plan))
        return;
    placePastedBytes(ed, plan, data->data());
    finishEdit(ed, plan.replacing ? repaint::FromSelection : repaint::FromPreviousCaret);
    ed.events().lengthChanged();
    if (ed.journal.replaying == ReplayingNone)
        adjustModified(ed, +1);
}

} // namespace kx
