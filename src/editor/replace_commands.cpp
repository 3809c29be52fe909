#include "editor/replace_commands.h"

#include "core/byte_moves.h"
#include "core/replace_all.h"
#include "editor/document_io.h"
#include "editor/edit_refresh.h"
#include "editor/editor.h"
#include "editor/journal_records.h"
#include "editor/out_of_memory.h"
#include "editor/search_commands.h"
#include "platform/ascii.h"
#include "platform/prompts.h"
#include "view/caret_selection.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>

namespace kx {
namespace {

constexpr std::int64_t kMaxLength = std::numeric_limits<std::int32_t>::max();
constexpr char kTooLarge[] = "置換するとファイルのサイズが上限(2GB)を超えるため、置換できません。";
constexpr char kTooMany[] = "置換する箇所が多すぎるため、元に戻す記録を作れません。置換できません。";

ReplaceResult outcome(ReplaceOutcome o) { return ReplaceResult{o, 0, 0, false}; }

ReplaceResult told(Editor& ed, const char* text, ReplaceOutcome o)
{
    ed.prompts.messageBox(text, MbOk | MbIconError);
    return outcome(o);
}

// The bytes of a hexadecimal text of digits and spaces (pairs of digits, a
// lone digit before a space or the end as one byte); nothing for any other
// character.
std::optional<std::vector<std::uint8_t>> strictHexData(const std::string& text)
{
    for (char c : text)
        if (c != ' ' && hexDigitValue(std::uint8_t(c)) < 0)
            return std::nullopt;
    return parseHexData(text);
}

// The replacement as bytes: the text's in the character code, or the
// hexadecimal values.
std::optional<std::vector<std::uint8_t>> replacementBytes(const ReplaceRequest& rq, std::int32_t charCodeMode)
{
    if (rq.method == SearchHexData)
        return strictHexData(rq.replaceText);
    const std::optional<std::string> bytes = stringTextBytes(rq.replaceText, charCodeMode);
    if (!bytes)
        return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

struct Scope {
    std::int32_t start = 0;
    std::int32_t end = 0;
};

Scope scopeOf(const Editor& ed, const ReplaceRequest& rq)
{
    if (!rq.inSelection)
        return {0, ed.doc.length};
    const std::int32_t s = std::clamp(rq.scopeStart, 0, ed.doc.length);
    return {s, std::clamp(rq.scopeEnd, s, ed.doc.length)};
}

// The hit nearest the caret (or the scope's edge) in the direction, never
// overlapping the selection; -1 when there is none.
std::int64_t nextHit(const Editor& ed, const ReplaceRequest& rq, const SearchPattern& p)
{
    const ViewState& v = ed.view;
    const Scope sc = scopeOf(ed, rq);
    const std::int32_t m = p.size();
    if (!rq.up) {
        const std::int32_t at = v.hasSelection() ? v.selectionEnd : v.caretOffset();
        const std::int32_t from = rq.fromTop ? sc.start : std::max(sc.start, at);
        return searchForward(ed.doc.bytes(), sc.end, p, from);
    }
    const std::int32_t at = v.hasSelection() ? v.selectionStart : v.caretOffset();
    const std::int32_t limit = rq.fromTop ? sc.end : std::clamp(at, sc.start, sc.end);
    if (std::int64_t(limit) - m < sc.start)
        return -1;
    const std::int64_t h = searchBackward(ed.doc.bytes(), limit, p, std::int64_t(limit) - m);
    return h >= sc.start ? h : -1;
}

// The selection is a hit of the pattern inside the scope.
bool selectionIsHit(const Editor& ed, const ReplaceRequest& rq, const SearchPattern& p)
{
    const ViewState& v = ed.view;
    const Scope sc = scopeOf(ed, rq);
    if (!v.hasSelection() || v.selectionEnd - v.selectionStart != p.size() || v.selectionStart < sc.start ||
        v.selectionEnd > sc.end)
        return false;
    return searchForward(ed.doc.bytes(), v.selectionEnd, p, v.selectionStart) == v.selectionStart;
}

// The texts as bytes: the pattern and the replacement; nothing (after a
// beep) when either cannot be read.
struct ReplaceTexts {
    SearchPattern find;
    std::vector<std::uint8_t> with;
};

std::optional<ReplaceTexts> readReplaceTexts(Editor& ed, const ReplaceRequest& rq)
{
    std::optional<ReplaceTexts> out;
    std::optional<SearchPattern> p;
    if (rq.method == SearchString || rq.method == SearchStringExactCase) {
        bool unencodable = false;
        p = searchPatternOf(rq.findText, rq.method, ed.view.charCodeMode, unencodable);
    } else if (rq.method == SearchHexData) {
        std::optional<std::vector<std::uint8_t>> bytes = strictHexData(rq.findText);
        if (bytes && !bytes->empty()) {
            p.emplace();
            p->bytes = std::move(*bytes);
        }
    }
    std::optional<std::vector<std::uint8_t>> with = p ? replacementBytes(rq, ed.view.charCodeMode) : std::nullopt;
    if (!p || !with) {
        ed.prompts.beep();
        return out;
    }
    out = ReplaceTexts{std::move(*p), std::move(*with)};
    return out;
}

// After a change of the bytes: the scroll bars follow the new length, then
// the range is selected and shown, in one repaint.
void selectAfterChange(Editor& ed, std::int32_t start, std::int32_t count)
{
    normalizeCaret(ed);
    moveToRange(ed, start, count);
}

// Selects the next hit of the scope, or beeps when there is none; after a
// change of the bytes the view is brought up to it either way.
bool selectNextHit(Editor& ed, const ReplaceRequest& rq, const SearchPattern& p, bool changed)
{
    const std::int64_t h = nextHit(ed, rq, p);
    if (h < 0) {
        if (changed)
            finishEdit(ed, repaint::Whole);
        ed.prompts.beep();
        return false;
    }
    if (changed)
        selectAfterChange(ed, std::int32_t(h), p.size());
    else
        moveToRange(ed, std::int32_t(h), p.size());
    return true;
}

ReplaceResult findNext(Editor& ed, const ReplaceRequest& rq, const SearchPattern& p)
{
    if (!selectNextHit(ed, rq, p, false))
        return outcome(ReplaceOutcome::NotFound);
    ReplaceResult r = outcome(ReplaceOutcome::Done);
    r.scopeEnd = scopeOf(ed, rq).end;
    r.nextFound = true;
    return r;
}

} // namespace

ReplaceResult findForReplace(Editor& ed, const ReplaceRequest& rq)
{
    const std::optional<ReplaceTexts> t = readReplaceTexts(ed, rq);
    if (!t)
        return outcome(ReplaceOutcome::BadText);
    return findNext(ed, rq, t->find);
}

ReplaceResult replaceSelected(Editor& ed, const ReplaceRequest& rq)
{
    Document& doc = ed.doc;
    ViewState& v = ed.view;
    if (doc.editProhibited)
        return outcome(ReplaceOutcome::Refused);
    const std::optional<ReplaceTexts> t = readReplaceTexts(ed, rq);
    if (!t)
        return outcome(ReplaceOutcome::BadText);
    if (!selectionIsHit(ed, rq, t->find))
        return findNext(ed, rq, t->find);

    const std::int32_t s = v.selectionStart, m = t->find.size();
    const auto r = std::int32_t(t->with.size());
    const std::int64_t newLength = std::int64_t(doc.length) - m + r;
    if (newLength > kMaxLength)
        return told(ed, kTooLarge, ReplaceOutcome::TooLarge);
    if (!growBy(doc, newLength, r) || !recordReplacement(ed, r, m))
        return told(ed, kOutOfMemory, ReplaceOutcome::NoMemory);
    replaceRange(doc, s, m, t->with.data(), r);
    adjustModified(ed, +1);
    ed.events().lengthChanged();
    // Going up, the next hit lies wholly before the replaced bytes.
    v.setCaretOffset(rq.up ? s : s + r);
    v.collapseSelectionToCaret();

    ReplaceRequest next = rq;
    next.fromTop = false;
    next.scopeEnd = rq.scopeEnd + (r - m);
    ReplaceResult result = outcome(ReplaceOutcome::Done);
    result.count = 1;
    result.scopeEnd = scopeOf(ed, next).end;
    result.nextFound = selectNextHit(ed, next, t->find, true);
    return result;
}

ReplaceResult replaceAll(Editor& ed, const ReplaceRequest& rq, ReplaceProgress* progress)
{
    Document& doc = ed.doc;
    if (doc.editProhibited)
        return outcome(ReplaceOutcome::Refused);
    const std::optional<ReplaceTexts> t = readReplaceTexts(ed, rq);
    if (!t)
        return outcome(ReplaceOutcome::BadText);
    const Scope sc = scopeOf(ed, rq);
    const std::int32_t m = t->find.size();
    const auto r = std::int32_t(t->with.size());
    const std::int64_t scanned = std::int64_t(sc.end) - sc.start;
    // The work is the scan and, when the length changes, the sweep; the
    // total is settled once the hits are known.
    std::int64_t total = scanned + (r != m ? doc.length - sc.start : 0);
    std::optional<std::vector<std::int32_t>> hits;
    try {
        hits = findAllHits(doc.bytes(), sc.start, sc.end, t->find, progress, total);
    } catch (const std::bad_alloc&) {
        return told(ed, kOutOfMemory, ReplaceOutcome::NoMemory);
    }
    if (!hits)
        return outcome(ReplaceOutcome::Cancelled);
    if (hits->empty()) {
        ed.prompts.beep();
        return outcome(ReplaceOutcome::NotFound);
    }
    const auto count = std::int64_t(hits->size());
    const std::int64_t newLength = lengthAfterReplacing(doc.length, count, m, r);
    if (newLength > kMaxLength)
        return told(ed, kTooLarge, ReplaceOutcome::TooLarge);
    const std::int64_t payloadSize = replaceRecordSize(count, m, r);
    if (payloadSize + kLongRecordHead > kMaxLength)
        return told(ed, kTooMany, ReplaceOutcome::TooLarge);
    // The payload is written straight into the journal's room for it and
    // kept there once the document has changed; until then the journal
    // holds what it held.
    std::uint8_t* payload = reserveReplaceAll(ed, hits->front(), std::int32_t(count), std::int32_t(payloadSize));
    if (!payload)
        return told(ed, kOutOfMemory, ReplaceOutcome::NoMemory);
    writeReplaceRecord(payload, doc.bytes(), *hits, m, t->with);
    // Laid out just now for these counts, so it reads.
    const ReplaceRecord rec = *ReplaceRecord::read(payload, payloadSize, std::int32_t(count));

    if (r == m) {
        if (progress && !progress->proceed(total, total))
            return outcome(ReplaceOutcome::Cancelled);
        writeReplaceInPlace(rec, true, doc.bytes());
    } else {
        // The sweep moves every byte after the first hit once.
        total = scanned + (doc.length - hits->front());
        if (!ensureCapacity(doc, newLength, newLength))
            return told(ed, kOutOfMemory, ReplaceOutcome::NoMemory);
        if (!replaceInPlace(rec, true, doc.bytes(), doc.length, progress, scanned, total))
            return outcome(ReplaceOutcome::Cancelled);
        doc.length = std::int32_t(newLength);
        ed.events().lengthChanged();
    }
    commitReplaceAll(ed, std::int32_t(payloadSize));
    adjustModified(ed, +1);

    ReplaceResult result = outcome(ReplaceOutcome::Done);
    result.count = count;
    result.scopeEnd = std::int32_t(sc.end + count * (r - m));
    if (rq.inSelection) {
        // The scope, as it stands now, stays selected.
        selectAfterChange(ed, sc.start, result.scopeEnd - sc.start);
    } else {
        ed.view.setCaretOffset(hits->front());
        finishEdit(ed, repaint::Whole);
    }
    return result;
}

std::string replacedCountText(std::int64_t count)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld 箇所を置換しました", static_cast<long long>(count));
    return buf;
}

bool applyReplaceAllRecord(Editor& ed, const JournalRecord& r, bool isUndo)
{
    Document& doc = ed.doc;
    const std::optional<ReplaceRecord> rec = ReplaceRecord::read(r.stored, r.b, r.a);
    if (!rec)
        return false;
    const std::int64_t before = isUndo ? rec->lengthBefore(doc.length) : doc.length;
    const std::int64_t after =
        isUndo ? doc.length : lengthAfterReplacing(before, r.a, rec->findLength(), rec->replaceLength());
    if (before < 0 || before > kMaxLength || after < 0 || after > kMaxLength || !rec->fits(before))
        return false;
    auto pushOther = [&] {
        return isUndo ? pushRedoReplaceAll(ed, r.pos, r.a, r.stored, r.b)
                      : recordReplaceAll(ed, r.pos, r.a, r.stored, r.b);
    };
    if (rec->findLength() == rec->replaceLength()) {
        if (!pushOther())
            return false;
        writeReplaceInPlace(*rec, !isUndo, doc.bytes());
    } else {
        const std::int64_t target = isUndo ? before : after;
        if (!ensureCapacity(doc, target, target) || !pushOther())
            return false;
        replaceInPlace(*rec, !isUndo, doc.bytes(), doc.length, nullptr, 0, 0);
        doc.length = std::int32_t(target);
    }
    ed.view.setCaretOffset(r.pos);
    ed.view.collapseSelectionToCaret();
    ed.view.nibble = 0;
    return true;
}

} // namespace kx
