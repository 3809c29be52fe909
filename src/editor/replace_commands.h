#pragma once
// Find and replace over the document: the next hit in a scope, replacing
// the selected hit, and replacing every hit at once as one step of the
// journal. The texts are read as the search box reads its text, in the
// current character code; a hexadecimal text must hold only digits and
// spaces.

#include "core/search.h"
#include "core/search_method.h"
#include "core/undo_journal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx {

struct Editor;
class ReplaceProgress;

struct ReplaceRequest {
    std::string findText;               // UTF-8, as typed
    std::string replaceText;            // UTF-8; empty deletes the hits
    std::int32_t method = SearchString; // string, exact-case string or hexadecimal data
    bool up = false;
    // From the scope's start (its end going up) instead of the caret.
    bool fromTop = false;
    // The whole document, or [scopeStart, scopeEnd) held within it.
    bool inSelection = false;
    std::int32_t scopeStart = 0;
    std::int32_t scopeEnd = 0;
};

enum class ReplaceOutcome {
    Done,
    NotFound,  // beeped
    BadText,   // empty find text, invalid hexadecimal, a character without a code: beeped
    Refused,   // edit-prohibited: nothing, as typing
    TooLarge,  // the result would pass the document's limit: told
    NoMemory,  // told
    Cancelled, // the document is as it was
};

struct ReplaceResult {
    ReplaceOutcome outcome = ReplaceOutcome::NotFound;
    std::int64_t count = 0;    // hits replaced
    std::int32_t scopeEnd = 0; // a selection scope's end after the change
    bool nextFound = false;    // after 置換: another hit was found and selected
};

// 次を検索: selects the next hit in the scope, down from the selection's end
// (or the caret), up from its start; hits never overlap the selection.
ReplaceResult findForReplace(Editor& ed, const ReplaceRequest& rq);
// 置換: replaces the selection when it is a hit inside the scope, then finds
// the next one; otherwise only finds.
ReplaceResult replaceSelected(Editor& ed, const ReplaceRequest& rq);
// すべて置換: every hit of the scope in one sweep, one undo step. With a
// progress, it may be cancelled until the document changes.
ReplaceResult replaceAll(Editor& ed, const ReplaceRequest& rq, ReplaceProgress* progress);

// The status bar's report of a replace-all.
std::string replacedCountText(std::int64_t count);

// Undo (back to the bytes before) or redo of a replace-all record; false,
// with nothing changed, when it cannot be applied. Pushes the record onto
// the other stack; the caller pops it.
bool applyReplaceAllRecord(Editor& ed, const JournalRecord& r, bool isUndo);

} // namespace kx
