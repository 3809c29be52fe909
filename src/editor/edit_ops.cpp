/*
 * Changes the document's bytes for typed digits, typed characters and deletions, and replays
 * journal records for undo and redo. An edit runs in a fixed order: refuse when prohibited or when
 * the caret or selection lies outside the file, get room where the file grows, write the record
 * while the old bytes are still in place, change the bytes, and end in finishEdit. A step refused
 * on the way returns before any byte has changed. Undo and redo share replayTop, which marks the
 * journal as replaying while a record is applied and a counterpart is pushed for the opposite
 * direction.
 */
#include "editor/edit_ops.h"

#include "core/byte_moves.h"
#include "core/little_endian.h"
#include "editor/document_io.h"
#include "editor/edit_refresh.h"
#include "editor/editor.h"
#include "editor/journal_records.h"
#include "editor/replace_commands.h"
#include "platform/cp932.h"
#include "view/caret_selection.h"
#include "view/view_surface.h"

#include <algorithm>
#include <cstring>

namespace kx {

// The kind normalizeCaret answers wins over the edit's own, which is used only when the caret
// alone would need repainting. The caret is settled first because the selection then collapses to
// wherever it ended up.
void finishEdit(Editor& ed, repaint::Kind ownKind)
{
    const repaint::Kind kind = normalizeCaret(ed);
    ed.view.collapseSelectionToCaret();
    refreshView(ed, kind == repaint::CaretOnly ? ownKind : kind);
}

// All three selection fields are set along with the caret, so that a record written next finds an
// empty selection at pos.
void caretTo(ViewState& v, std::int32_t pos, bool resetNibble)
{
    v.setCaretOffset(pos);
    v.selectionAnchor = v.selectionStart = v.selectionEnd = pos;
    if (resetNibble)
        v.nibble = 0;
}

namespace {

bool replaying(const Editor& ed) { return ed.journal.replaying != ReplayingNone; }

// The offset just past the last byte counts as inside, since that is where typing appends. In an
// empty file 0 is therefore valid.
bool caretInFile(const Editor& ed)
{
    const std::int32_t p = ed.view.caretOffset();
    return p >= 0 && p <= ed.doc.length;
}

// The selection's ends lie in the file; it may be empty.
bool selectionBoundsInFile(const Editor& ed)
{
    const ViewState& v = ed.view;
    return 0 <= v.selectionStart && v.selectionStart <= v.selectionEnd && v.selectionEnd <= ed.doc.length;
}

// The end is exclusive: pos 4 and count 3 select the bytes 4 to 6 with selectionEnd 7. The caret
// stays at the start, and a count of 0 selects nothing.
void selectRange(ViewState& v, std::int32_t pos, std::int32_t count)
{
    v.setCaretOffset(pos);
    v.selectionAnchor = pos;
    v.selectionStart = pos;
    v.selectionEnd = pos + count;
}

// Removes the selection and leaves the caret at its start (nothing recorded).
void removeSelected(Editor& ed)
{
    ViewState& v = ed.view;
    v.nibble = 0;
    removeRange(ed.doc, v.selectionStart, v.selectionEnd - v.selectionStart);
    v.setCaretOffset(v.selectionStart);
}

// Checks what must hold whichever way the record is replayed. An insertion or deletion passes here
// without its far end being checked, because only undoing an insertion and redoing a deletion need
// those bytes to be present; applyUndo and applyRedo test that themselves.
bool validRecord(const Editor& ed, const JournalRecord& r)
{
    if (r.pos < 0 || r.a < 0 || r.pos > ed.doc.length)
        return false;
    switch (r.kind) {
    case RecordInsertion:
    case RecordDeletion: return true;
    case RecordOverwrite: return r.b >= 0;
    // Widened to 64 bits before adding, so that a large pos and count cannot overflow and pass the
    // test.
    case RecordReplacement: return r.b >= 0 && std::int64_t(r.pos) + r.a <= ed.doc.length;
    case RecordReplaceAll: return r.b >= 0;
    default: return false;
    }
}

// Applies the top undo record; false when nothing could be done.
bool applyUndo(Editor& ed, const JournalRecord& r, repaint::Kind& ownKind)
{
    Document& doc = ed.doc;
    ViewState& v = ed.view;
    ownKind = repaint::FromPreviousCaret;
    switch (r.kind) {
    case RecordInsertion: {
        // The push gets only a position and a count, so it must come before removeSelected, while
        // the inserted bytes are still in the document.
        if (std::int64_t(r.pos) + r.a > doc.length || !pushRedoInsertion(ed, r.pos, r.a))
            return false;
        selectRange(v, r.pos, r.a);
        removeSelected(ed);
        ownKind = repaint::DeletedSelection;
        return true;
    }
    case RecordOverwrite: {
        // For an overwrite, a is a file length and b the number of stored bytes. Typing 4 bytes at
        // 8 in a file of 10 leaves a length of 12; with a = 10 and b = 2, redoCount becomes max(2,
        // 12 - 8) = 4.
        const std::int32_t lengthBefore = r.a, count = r.b;
        const std::int64_t reach = std::max<std::int64_t>(lengthBefore, std::int64_t(r.pos) + count);
        // The bytes the edit appended past lengthBefore leave the file here;
        // the redo must bring all of them back, also those a shortened
        // record (a paste that ran past the end) does not hold.
        const std::int32_t redoCount = doc.length > lengthBefore ? std::max(count, doc.length - r.pos) : count;
        if (!ensureCapacity(doc, reach, reach) || !pushRedoOverwrite(ed, r.pos, redoCount))
            return false;
        caretTo(v, r.pos, true);
        // The length drops only after the redo record is pushed, as that record covers bytes up to
        // the present end.
        doc.length = lengthBefore;
        if (count > 0)
            std::memcpy(doc.bytes() + r.pos, r.stored, std::size_t(count));
        return true;
    }
    case RecordReplacement: {
        // Here a counts the bytes now in the document and b the stored ones to put back. One byte
        // typed over five selected gives a = 1 and b = 5, so a length of 16 returns to 20. The
        // redo push takes the two counts swapped, since redo has to remove the five again.
        const std::int32_t removeCount = r.a, storedCount = r.b;
        const std::int64_t newLength = std::int64_t(doc.length) - removeCount + storedCount;
        if (!growBy(doc, newLength, storedCount) || !pushRedoReplacement(ed, r.pos, storedCount, removeCount))
            return false;
        replaceRange(doc, r.pos, removeCount, r.stored, storedCount);
        caretTo(v, r.pos + storedCount, false);
        return true;
    }
    case RecordDeletion: {
        const std::int64_t newLength = std::int64_t(doc.length) + r.a;
        if (!growBy(doc, newLength, r.a) || !pushRedoDeletion(ed, r.pos, r.a))
            return false;
        insertBytes(doc, r.pos, r.stored, r.a);
        caretTo(v, r.pos + r.a, true);
        return true;
    }
    case RecordReplaceAll: ownKind = repaint::Whole; return applyReplaceAllRecord(ed, r, true);
    default: return false;
    }
}

// Applies the top redo record, pushing its undo record through the edits'
// own pushes (which leave the redo stack alone while a redo runs).
bool applyRedo(Editor& ed, const JournalRecord& r, repaint::Kind& ownKind)
{
    Document& doc = ed.doc;
    ViewState& v = ed.view;
    ownKind = repaint::FromPreviousCaret;
    switch (r.kind) {
    case RecordInsertion: {
        // recordInsertion is given a count but no position, so the caret must be at r.pos before
        // it is called. If the step then fails, replayTop puts the old view back.
        caretTo(v, r.pos, true);
        if (!growBy(doc, std::int64_t(doc.length) + r.a, r.a) || !recordInsertion(ed, r.a))
            return false;
        insertBytes(doc, r.pos, r.stored, r.a);
        v.setCaretOffset(r.pos + r.a);
        return true;
    }
    case RecordOverwrite: {
        const std::int32_t lengthAfter = r.a, count = r.b;
        const std::int64_t reach = std::max<std::int64_t>(lengthAfter, std::int64_t(r.pos) + count);
        caretTo(v, r.pos, true);
        if (!ensureCapacity(doc, reach, reach) || !recordOverwrite(ed, count))
            return false;
        doc.length = lengthAfter;
        if (count > 0)
            std::memcpy(doc.bytes() + r.pos, r.stored, std::size_t(count));
        return true;
    }
    case RecordReplacement: {
        const std::int32_t removeCount = r.a, storedCount = r.b;
        // The range about to be replaced is selected first because recordReplacement, too, is told
        // only the counts.
        selectRange(v, r.pos, removeCount);
        const std::int64_t newLength = std::int64_t(doc.length) - removeCount + storedCount;
        if (!growBy(doc, newLength, storedCount) || !recordReplacement(ed, storedCount, removeCount))
            return false;
        replaceRange(doc, r.pos, removeCount, r.stored, storedCount);
        caretTo(v, r.pos + storedCount, false);
        return true;
    }
    case RecordDeletion: {
        if (std::int64_t(r.pos) + r.a > doc.length)
            return false;
        selectRange(v, r.pos, r.a);
        if (!recordDeletion(ed, r.a, r.pos))
            return false;
        removeSelected(ed);
        ownKind = repaint::DeletedSelection;
        return true;
    }
    case RecordReplaceAll: ownKind = repaint::Whole; return applyReplaceAllRecord(ed, r, false);
    default: return false;
    }
}

// One undo or redo step; a step that cannot be applied changes nothing and
// stays on its stack.
void replayTop(Editor& ed, bool isUndo)
{
    JournalStack& stack = isUndo ? ed.journal.undo : ed.journal.redo;
    if (stack.empty() || ed.doc.editProhibited)
        return;
    // The top record is read without being removed; it leaves its stack only after it has been
    // applied, so a refused step can be tried again.
    const JournalRecord r = topRecord(stack, !isUndo);
    if (!validRecord(ed, r))
        return;
    // The appliers move the caret and selection before they know whether memory suffices, so the
    // whole view state is kept for a failed step.
    const ViewState saved = ed.view;
    ed.journal.replaying = isUndo ? ReplayingUndo : ReplayingRedo;
    repaint::Kind ownKind = repaint::FromPreviousCaret;
    const bool applied = isUndo ? applyUndo(ed, r, ownKind) : applyRedo(ed, r, ownKind);
    ed.journal.replaying = ReplayingNone;
    if (!applied) {
        ed.view = saved;
        return;
    }
    popRecord(stack, r);
    ed.events().undoStateChanged();
    // The balance is signed. After a save it is 0; one undo makes it -1, which still counts as
    // modified, and a redo brings it back to 0.
    adjustModified(ed, isUndo ? -1 : +1);
    finishEdit(ed, ownKind);
    ed.events().lengthChanged();
}

} // namespace

// Each digit is a step of its own: in insert mode the first digit records an insertion and the
// second an overwrite of the same byte, so taking back a whole byte needs two undos.
void typeHexDigit(Editor& ed, int d)
{
    Document& doc = ed.doc;
    ViewState& v = ed.view;
    if (doc.editProhibited || !caretInFile(ed) || !selectionBoundsInFile(ed))
        return;
    d &= 0xF;
    if (v.hasSelection()) {
        const std::int32_t s = v.selectionStart, e = v.selectionEnd;
        if (!recordReplacement(ed, 1, e - s))
            return;
        // The selection shrinks to a single zero byte, which the common code below then fills with
        // the digit.
        std::uint8_t zero = 0;
        replaceRange(doc, s, e - s, &zero, 1);
        v.setCaretOffset(s);
        v.collapseSelectionToCaret();
        ed.events().lengthChanged();
    } else {
        const std::int32_t p = v.caretOffset();
        // A byte is made for the first digit in insert mode, and for any
        // digit at the end, so that no half is ever written past the length.
        const bool makesByte = (v.insertMode && v.nibble == 0) || p == doc.length;
        if (makesByte && !growForTyping(doc, std::int64_t(doc.length) + 1))
            return;
        // A byte made at the end in overwrite mode is recorded as an overwrite, because that
        // record keeps the old length and undo cuts the file back to it.
        const bool recorded = (v.insertMode && v.nibble == 0) ? recordInsertion(ed, 1) : recordOverwrite(ed, 1);
        if (!recorded)
            return;
        if (makesByte) {
            insertGap(doc, p, 1);
            // Zeroed so that the half not yet typed reads as 0: a first digit 7 shows 70.
            doc.bytes()[p] = 0;
            ed.events().lengthChanged();
        }
    }
    if (!replaying(ed))
        adjustModified(ed, +1);
    const std::int32_t p = v.caretOffset();
    std::uint8_t& b = doc.bytes()[p];
    // Only the half under the caret changes. With 3C in place, A at nibble 0 gives AC, and 5 at
    // nibble 1 then gives A5.
    b = v.nibble == 0 ? std::uint8_t((b & 0x0F) + d * 16) : std::uint8_t((b & 0xF0) + d);
    if (++v.nibble == 2) {
        v.nibble = 0;
        v.setCaretOffset(p + 1);
    }
    finishEdit(ed, v.insertMode ? repaint::TypedInsert : repaint::TypedOverwrite);
}

namespace {

// Writes the n typed bytes at the caret, replacing the selection or
// inserting or overwriting, as one recorded step.
void typeBytes(Editor& ed, const std::uint8_t* out, std::int32_t n)
{
    Document& doc = ed.doc;
    ViewState& v = ed.view;
    const std::int32_t length = doc.length;
    const std::int32_t p = v.caretOffset();
    if (v.hasSelection()) {
        const std::int32_t s = v.selectionStart, e = v.selectionEnd;
        const std::int64_t newLength = std::int64_t(length) - (e - s) + n;
        // Room is asked for only when the result is longer: 2 bytes over a selection of 4 shrink
        // the file by 2 and need none.
        if (newLength > length && !growForTyping(doc, newLength))
            return;
        if (!recordReplacement(ed, n, e - s))
            return;
        replaceRange(doc, s, e - s, out, n);
        v.setCaretOffset(s);
        ed.events().lengthChanged();
    } else if (v.insertMode || p == length) {
        // Growth comes before the record, so that running out of memory leaves no record of an
        // edit that never happened.
        if (!growForTyping(doc, std::int64_t(length) + n))
            return;
        if (!(v.insertMode ? recordInsertion(ed, n) : recordOverwrite(ed, n)))
            return;
        insertGap(doc, p, n);
        ed.events().lengthChanged();
    } else {
        // Overwriting near the end with more bytes than are left: the file
        // grows by the bytes the character needs (undo restores the length
        // from the record).
        const std::int64_t reach = std::int64_t(p) + n;
        if (reach > length && !growForTyping(doc, reach))
            return;
        // Recorded before the length is raised, so the record can hold the old one. With length 10
        // and 2 bytes at 9, reach is 11 and undo returns to 10.
        if (!recordOverwrite(ed, n))
            return;
        if (reach > length) {
            doc.length = std::int32_t(reach);
            ed.events().lengthChanged();
        }
    }
    if (!replaying(ed))
        adjustModified(ed, +1);
    // The insert and overwrite paths have only made room so far; this copy writes their bytes.
    // After a replaced selection it repeats what replaceRange wrote.
    std::memcpy(doc.bytes() + v.caretOffset(), out, std::size_t(n));
    v.setCaretOffset(v.caretOffset() + n);
    finishEdit(ed, v.insertMode ? repaint::TypedInsert : repaint::TypedOverwrite);
}

// A lead byte waits for the byte that completes its character; true when c
// was kept so. Any other byte takes the waiting lead (0 when none) into `lead`.
bool holdLeadByte(ViewState& v, std::uint8_t c, std::uint8_t& lead)
{
    // The waiting byte is tested first because a trail byte can itself lie in the lead range: in
    // 81 81 the second byte completes the character instead of starting another.
    if (v.pendingLeadByte == 0 && cp932::isLeadByte(c)) {
        v.pendingLeadByte = c;
        return true;
    }
    lead = std::uint8_t(v.pendingLeadByte);
    v.pendingLeadByte = 0;
    return false;
}

// The UTF-16 unit of the typed CP932 character, "." when it has none.
char16_t unicodeUnitOf(std::uint8_t lead, std::uint8_t c)
{
    std::string text;
    if (lead != 0)
        text.push_back(char(lead));
    text.push_back(char(c));
    const std::u16string units = cp932::toUtf16(text);
    return units.empty() ? u'.' : units[0];
}

// The bytes a typed character writes: itself, its two CP932 bytes, or its
// unit in the Unicode mode. Answers how many.
std::int32_t encodeTyped(std::int32_t charCodeMode, std::uint8_t lead, std::uint8_t c, std::uint8_t (&out)[2])
{
    // The unit goes low byte first: the CP932 pair 82 A0 is U+3042 and writes 42 30, while a plain
    // A writes 41 00.
    if (charCodeMode == CharCodeUnicode) {
        writeLe16(out, unicodeUnitOf(lead, c));
        return 2;
    }
    if (lead != 0) {
        out[0] = lead;
        out[1] = c;
        return 2;
    }
    out[0] = c;
    return 1;
}

} // namespace

void typeCharacter(Editor& ed, unsigned ch)
{
    if (ed.doc.editProhibited)
        return;
    const std::uint8_t c = std::uint8_t(ch);
    std::uint8_t lead = 0;
    // This comes before the caret check, so a waiting lead byte is used up even when the character
    // cannot be written and does not join a later one.
    if (holdLeadByte(ed.view, c, lead))
        return;
    if (!caretInFile(ed) || !selectionBoundsInFile(ed))
        return;
    std::uint8_t out[2] = {};
    const std::int32_t n = encodeTyped(ed.view.charCodeMode, lead, c, out);
    typeBytes(ed, out, n);
}

void typeUnicodeUnits(Editor& ed, std::u16string_view units)
{
    // Two units make at most four bytes, which is what the buffer below and typeCodeBytes accept.
    // The pair D842 DFB7 becomes 42 D8 B7 DF.
    if (units.empty() || units.size() > 2)
        return;
    std::uint8_t out[4];
    for (std::size_t i = 0; i < units.size(); ++i)
        writeLe16(out + 2 * i, units[i]);
    typeCodeBytes(ed, out, std::int32_t(2 * units.size()));
}

void typeCodeBytes(Editor& ed, const std::uint8_t* bytes, std::int32_t n)
{
    if (ed.doc.editProhibited || n <= 0 || n > 4)
        return;
    // These bytes are a complete character, so a CP932 lead byte still waiting is dropped; kept,
    // it would pair with the next byte typed.
    ed.view.pendingLeadByte = 0;
    if (!caretInFile(ed) || !selectionBoundsInFile(ed))
        return;
    typeBytes(ed, bytes, n);
}

void deleteAtCaret(Editor& ed, bool backspace)
{
    Document& doc = ed.doc;
    ViewState& v = ed.view;
    if (doc.editProhibited || !caretInFile(ed) || !selectionBoundsInFile(ed))
        return;
    const bool selection = v.hasSelection();
    const std::int32_t p = v.caretOffset();
    if (!selection && (backspace ? p == 0 : p == doc.length))
        return;
    const std::int32_t n = selection ? v.selectionEnd - v.selectionStart : 1;
    // A selection is removed whichever key was pressed. Without one, at caret 5 backspace removes
    // byte 4 and delete removes byte 5, and the caret ends at the removed place.
    const std::int32_t at = selection ? v.selectionStart : backspace ? p - 1 : p;
    if (!replaying(ed) && !recordDeletion(ed, n, at))
        return;
    v.nibble = 0;
    removeRange(doc, at, n);
    v.setCaretOffset(at);
    finishEdit(ed, selection ? repaint::DeletedSelection : backspace ? repaint::BackspaceKey : repaint::DeleteKey);
    ed.events().lengthChanged();
    if (!replaying(ed))
        adjustModified(ed, +1);
}

void undo(Editor& ed) { replayTop(ed, true); }

void redo(Editor& ed) { replayTop(ed, false); }

// The anchor goes to the end and the caret to 0, so the view can show the top of the file while
// everything is selected.
void selectAll(Editor& ed)
{
    ViewState& v = ed.view;
    v.setCaretOffset(0);
    v.selectionAnchor = ed.doc.length;
    v.topRow = 0;
    if (ed.surface)
        ed.surface->setVerticalPosition(0);
    updateSelectionAs(ed, true);
    refreshView(ed, repaint::Whole);
}

} // namespace kx
