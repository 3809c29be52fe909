// Find and replace over the editor: the texts as the search box reads them,
// the scope, the single replace and the replace-all with its one journal
// record, its size limit and its cancel.

#include "core/char_code_mode.h"
#include "core/replace_all.h"
#include "editor/edit_ops.h"
#include "editor/replace_commands.h"
#include "fakes/allocation_limit.h"
#include "fakes/test_editor.h"
#include "view/caret_selection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

namespace kx {
namespace {

using test::TestEditor;
using Bytes = std::vector<std::uint8_t>;

// The requests carry their texts as UTF-8, three bytes for this letter, while the documents hold
// two bytes in the code page or a UTF-16 unit. A hit therefore proves that the text was converted
// before the scan.
const char kA[] = "\xE3\x82\xA2"; // ア: 83 41 in the code page, U+30A2
const char kI[] = "\xE3\x82\xA4"; // イ: 83 43, U+30A4

// Sets only the texts and the method; direction and scope keep the request's defaults. Tests that
// go up or start from the top set those fields afterwards.
ReplaceRequest req(const std::string& find, const std::string& with, std::int32_t method = SearchStringExactCase)
{
    ReplaceRequest rq;
    rq.findText = find;
    rq.replaceText = with;
    rq.method = method;
    return rq;
}

// Takes the request by value, so the caller's copy keeps its old scope. The start is included and
// the end is not: 2 to 6 in "abababab" covers the hits at 2 and 4.
ReplaceRequest inScope(ReplaceRequest rq, std::int32_t s, std::int32_t e)
{
    rq.inSelection = true;
    rq.scopeStart = s;
    rq.scopeEnd = e;
    return rq;
}

// Copies by length, not up to a terminator, so the zero bytes of the Unicode cases survive.
Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Each case goes through replace, undo, redo and undo again. Comparing the bytes after every step
// shows that the one record can rebuild both sides of the change, whether the text grew, shrank or
// kept its length.
TEST(ReplaceAll, ReplacesEveryHitAsOneUndoStepThatRestoresEveryByte)
{
    struct Case {
        const char* name;
        std::string doc;
        ReplaceRequest rq;
        std::int32_t charCodeMode;
        std::string want;
        std::int64_t count;
    };
    // Hits are taken from the left and do not overlap: in "aaaaa" they lie at 0 and 2, and the
    // fifth "a" stays, giving "bba". Scope 1 to 7 in "abababab" cuts the hits at 0 and 6 and
    // leaves those at 2 and 4. A scope end of 99 acts as the document's end. In hexadecimal a lone
    // digit is a byte of its own, so "4 1" means 04 01. The explicit lengths keep the zero bytes
    // inside the strings.
    const Case cases[] = {
        {"same length", "abcabc", req("bc", "XY"), CharCodeShiftJis, "aXYaXY", 2},
        {"longer", "abcabc", req("b", "bbb"), CharCodeShiftJis, "abbbcabbbc", 2},
        {"shorter", "aXXbXXc", req("XX", "-"), CharCodeShiftJis, "a-b-c", 2},
        {"an empty replacement deletes", "aXXbXXc", req("XX", ""), CharCodeShiftJis, "abc", 2},
        {"overlapping candidates", "aaaaa", req("aa", "b"), CharCodeShiftJis, "bba", 2},
        {"caseless", "Abc aBC abc", req("abc", "x", SearchString), CharCodeShiftJis, "x x x", 3},
        {"exact case", "Abc aBC abc", req("abc", "x"), CharCodeShiftJis, "Abc aBC x", 1},
        {"two-byte characters", "\x83\x41-\x83\x41", req(kA, kI), CharCodeShiftJis, "\x83\x43-\x83\x43", 2},
        {"a two-byte character caseless",
         "\x83\x41"
         "a"
         "\x83\x41",
         req(kA, "b", SearchString), CharCodeShiftJis, "bab", 2},
        {"unicode", std::string("A\0B\0A\0", 6), req("A", kI), CharCodeUnicode,
         std::string("\xA4\x30"
                     "B\0\xA4\x30",
                     6),
         2},
        {"hexadecimal with spaces", "ABCAB", req("41 42", "7A 7a7A", SearchHexData), CharCodeShiftJis, "zzzCzzz", 2},
        {"hexadecimal lone digits", std::string("\x04\x01x", 3), req("4 1", "", SearchHexData), CharCodeShiftJis, "x",
         1},
        {"scope from a hit to one", "abababab", inScope(req("ab", "X"), 2, 6), CharCodeShiftJis, "abXXab", 2},
        {"scope cutting hits at both edges", "abababab", inScope(req("ab", "X"), 1, 7), CharCodeShiftJis, "abXXab", 2},
        {"scope past the end", "abab", inScope(req("ab", "X"), 2, 99), CharCodeShiftJis, "abX", 1},
    };
    for (const Case& c : cases) {
        TestEditor t;
        t.setBytes(c.doc);
        // The mode picks the encoding of both texts, so it must be set before the call: in Unicode
        // "A" is searched as 41 00 and the replacement is written as A4 30.
        t.ed.view.charCodeMode = c.charCodeMode;
        const ReplaceResult r = replaceAll(t.ed, c.rq, nullptr);
        EXPECT_EQ(r.outcome, ReplaceOutcome::Done) << c.name;
        EXPECT_EQ(r.count, c.count) << c.name;
        EXPECT_EQ(t.bytes(), bytesOf(c.want)) << c.name;
        // One record however many hits there were; a record per hit would make this 2 or 3 in most
        // cases.
        EXPECT_EQ(t.ed.journal.undo.count, 1) << c.name;
        EXPECT_TRUE(t.ed.doc.isModified()) << c.name;
        undo(t.ed);
        EXPECT_EQ(t.bytes(), bytesOf(c.doc)) << c.name;
        // Undoing the only edit must also clear the modified state, not just bring the bytes back.
        EXPECT_FALSE(t.ed.doc.isModified()) << c.name;
        EXPECT_EQ(t.ed.journal.undo.count, 0) << c.name;
        redo(t.ed);
        EXPECT_EQ(t.bytes(), bytesOf(c.want)) << c.name;
        undo(t.ed);
        EXPECT_EQ(t.bytes(), bytesOf(c.doc)) << c.name;
        // Counts over the whole round trip: neither the replacement nor the undo and redo calls
        // may beep.
        EXPECT_EQ(t.prompts.beeps, 0) << c.name;
    }
}

// Replaces by hand, hit after hit, as a reference.
Bytes naiveReplace(const Bytes& doc, const Bytes& find, const Bytes& with)
{
    // Walks the document once. On a hit it writes the replacement and jumps over the whole find
    // text, so hits cannot overlap; otherwise it copies one byte. The find text must not be empty,
    // or i would never advance.
    Bytes out;
    for (std::size_t i = 0; i < doc.size();) {
        // The length test comes first, since std::equal would otherwise read past the end during
        // the last few bytes.
        if (i + find.size() <= doc.size() && std::equal(find.begin(), find.end(), doc.begin() + std::ptrdiff_t(i))) {
            out.insert(out.end(), with.begin(), with.end());
            i += find.size();
        } else {
            out.push_back(doc[i++]);
        }
    }
    return out;
}

// The three replacements of 6, 1 and 4 bytes for a 4-byte find text cover growing, shrinking and
// keeping the length, on 3 MiB of data.
TEST(ReplaceAll, ManyHitsInALargeDocumentMatchAHandMadeReplacementAndUndoExactly)
{
    // The fixed seed gives the same document on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    Bytes doc(std::size_t(3) << 20);
    for (auto& b : doc)
        b = std::uint8_t(rng() % 4); // dense: about one hit in 256 bytes
    // The same bytes as the hexadecimal texts below. With four possible values a byte, a given
    // position matches once in 4^4 = 256, which makes about 12000 hits.
    const Bytes find{1, 2, 3, 0};
    for (const Bytes& with : {Bytes{9, 9, 9, 9, 9, 9}, Bytes{7}, Bytes{5, 5, 5, 5}}) {
        TestEditor t(false);
        t.setBytes(doc);
        // First a plain deletion of all the hits, undone at once. The replacement below then has
        // to start from an exactly restored document, with an undone edit still behind it.
        const ReplaceResult r = replaceAll(t.ed, req("01 02 03 00", "", SearchHexData), nullptr);
        ASSERT_EQ(r.outcome, ReplaceOutcome::Done);
        undo(t.ed);
        ReplaceRequest rq = req("01020300", "", SearchHexData);
        // Spells the replacement as hexadecimal digits, so {7} becomes "07". This works only for
        // byte values 0 to 9, as the second digit is counted up from '0'.
        for (std::uint8_t b : with) {
            rq.replaceText.push_back('0');
            rq.replaceText.push_back(char('0' + b));
        }
        const ReplaceResult r2 = replaceAll(t.ed, rq, nullptr);
        ASSERT_EQ(r2.outcome, ReplaceOutcome::Done);
        EXPECT_GT(r2.count, 1000);
        EXPECT_EQ(t.bytes(), naiveReplace(doc, find, with));
        undo(t.ed);
        EXPECT_TRUE(t.bytes() == doc);
        redo(t.ed);
        EXPECT_TRUE(t.bytes() == naiveReplace(doc, find, with));
    }
}

// A text that cannot be read ends the command before the scan: one beep, no message box, no
// record.
TEST(ReplaceAll, BadTextsBeepAndChangeNothing)
{
    struct Case {
        const char* name;
        ReplaceRequest rq;
    };
    // Replacing is stricter than searching, where "41 zz" is read as 41 alone. The cases with a
    // bad replacement have a find text that does occur in the document (41 is its "A"), so only
    // the replacement can be what stops them.
    const Case cases[] = {
        {"empty find text", req("", "x")},
        {"invalid hexadecimal find text", req("4G", "41", SearchHexData)},
        {"hexadecimal find text of spaces", req("   ", "41", SearchHexData)},
        {"invalid hexadecimal replacement", req("41", "zz", SearchHexData)},
        {"a character without a code-page form", req("\xF0\x9F\x98\x80", "x")},
        {"a replacement without a code-page form", req("a", "\xF0\x9F\x98\x80")},
    };
    for (const Case& c : cases) {
        TestEditor t;
        t.setBytes("aAbB");
        const ReplaceResult r = replaceAll(t.ed, c.rq, nullptr);
        EXPECT_EQ(r.outcome, ReplaceOutcome::BadText) << c.name;
        EXPECT_EQ(t.prompts.beeps, 1) << c.name;
        EXPECT_EQ(t.bytes(), bytesOf("aAbB")) << c.name;
        EXPECT_TRUE(t.ed.journal.undo.empty()) << c.name;
        EXPECT_TRUE(t.prompts.messages.empty()) << c.name;
    }
}

// The two failures differ in sound: a missing hit beeps, a prohibited edit does not. The beep
// count therefore stays at the 1 left by the first call.
TEST(ReplaceAll, NoHitBeepsAndEditProhibitedRefusesSilently)
{
    TestEditor t;
    t.setBytes("abc");
    EXPECT_EQ(replaceAll(t.ed, req("zz", "y"), nullptr).outcome, ReplaceOutcome::NotFound);
    EXPECT_EQ(t.prompts.beeps, 1);
    // From here on the find text "b" does occur, so the refusals come from this flag and not from
    // a failed search.
    t.ed.doc.editProhibited = true;
    EXPECT_EQ(replaceAll(t.ed, req("b", "y"), nullptr).outcome, ReplaceOutcome::Refused);
    EXPECT_EQ(replaceSelected(t.ed, req("b", "y")).outcome, ReplaceOutcome::Refused);
    EXPECT_EQ(t.prompts.beeps, 1);
    EXPECT_EQ(t.bytes(), bytesOf("abc"));
    EXPECT_TRUE(t.ed.journal.undo.empty());
    // Finding alone still works.
    EXPECT_EQ(findForReplace(t.ed, req("b", "y")).outcome, ReplaceOutcome::Done);
    EXPECT_EQ(t.ed.view.selectionStart, 1);
}

// Neither the bytes, the length, the journal nor the modified state may move when the result would
// not fit a 32-bit length.
TEST(ReplaceAll, TheSizeLimitIsCheckedBeforeAnythingChanges)
{
    // A document one byte short of the limit; the mapping stays untouched
    // but for its first page, and the scope keeps the scan short.
    TestEditor t;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // An assertion, because the lines below set the length by hand and write into this storage.
    ASSERT_TRUE(t.ed.doc.resizeStorage(kMax - 1));
    t.ed.doc.length = kMax - 1;
    std::memcpy(t.ed.doc.bytes(), "abab", 4);
    for (bool all : {true, false}) {
        // Both ways must pass the limit by one. Replace-all has two hits that grow by 1 each, so
        // kMax - 1 + 2 = kMax + 1. The single replace has one hit and needs the longer "abcd" for
        // the same 2 bytes; "abc" would end exactly at kMax.
        ReplaceRequest rq = inScope(req("ab", "abc"), 0, 4);
        // The single replace changes only a hit that is already selected; without this it would
        // just search and never reach the limit.
        t.select(0, 2);
        const ReplaceResult r =
            all ? replaceAll(t.ed, rq, nullptr) : replaceSelected(t.ed, inScope(req("ab", "abcd"), 0, 4));
        EXPECT_EQ(r.outcome, ReplaceOutcome::TooLarge) << all;
        EXPECT_EQ(t.ed.doc.length, kMax - 1);
        EXPECT_EQ(std::memcmp(t.ed.doc.bytes(), "abab", 4), 0);
        EXPECT_TRUE(t.ed.journal.undo.empty());
        EXPECT_FALSE(t.ed.doc.isModified());
    }
    // One message for each of the two rounds.
    ASSERT_EQ(t.prompts.messages.size(), 2u);
    EXPECT_NE(t.prompts.messages[0].text.find("上限"), std::string::npos);
}

// Memory can run out at the record or at the document. In the last case 8192 / 4 = 2048 hits of 40
// bytes each make the 81920 bytes that do not fit.
TEST(ReplaceAll, AFailedAllocationChangesNothing)
{
    struct Case {
        const char* name;
        ReplaceRequest rq;
        std::size_t limit;
    };
    // 8192 bytes of 'a'.
    const Case cases[] = {
        {"longer: neither the record nor the document can grow", req("a", "bb"), 4096},
        {"the same length: the record cannot be held", req("a", "b"), 4096},
        {"shorter: the record cannot be held", req("aa", "b"), 4096},
        // A record of 16432 bytes fits; the document of 81920 does not.
        {"the record is held, the document cannot grow", req("aaaa", std::string(40, 'b')), 20000},
    };
    for (const Case& c : cases) {
        TestEditor t;
        t.setBytes(std::string(8192, 'a'));
        // Declared outside the block so that the result outlives the limit.
        ReplaceResult r;
        {
            // Holds only for this block. The checks below build byte vectors of their own and the
            // second replacement must succeed, so the limit has to be gone by then.
            const test::AllocationLimit limit(c.limit);
            r = replaceAll(t.ed, c.rq, nullptr);
        }
        EXPECT_EQ(r.outcome, ReplaceOutcome::NoMemory) << c.name;
        EXPECT_EQ(t.bytes(), Bytes(8192, 'a')) << c.name;
        EXPECT_TRUE(t.ed.journal.undo.empty()) << c.name;
        // Running out of memory is told by exactly one message, also where both the record and the
        // document would fail.
        EXPECT_EQ(t.prompts.messages.size(), 1u) << c.name;
        // The journal is whole: the next edit is recorded and undone.
        ASSERT_EQ(replaceAll(t.ed, c.rq, nullptr).outcome, ReplaceOutcome::Done) << c.name;
        EXPECT_EQ(t.ed.journal.undo.count, 1) << c.name;
        undo(t.ed);
        EXPECT_EQ(t.bytes(), Bytes(8192, 'a')) << c.name;
    }
}

// Answers no at one chosen question and yes at the others, and counts the questions asked. With 0
// it never cancels, since the count is raised before it is compared and so starts at 1.
class CancelAt : public ReplaceProgress {
public:
    explicit CancelAt(int call) : at_(call) {}
    int calls = 0;
    bool proceed(std::int64_t, std::int64_t) override { return ++calls != at_; }

private:
    int at_;
};

// A first run without a cancel counts the questions; then the replacement is repeated once for
// each of them and cancelled there. This covers a cancel in each phase without knowing where one
// ends and the next begins.
TEST(ReplaceAll, ACancelAtAnyQuestionLeavesTheDocumentAsItWas)
{
    // Over two chunks: the scan and the sweep each ask more than once.
    std::string doc(std::size_t(kReplaceChunk * 2 + 100), 'x');
    // One hit every 4096 bytes; the "x" bytes between them match nothing.
    for (std::size_t i = 0; i < doc.size(); i += 4096)
        doc.replace(i, 3, "abc");
    // "abcd" changes the length and "xyz" keeps it, so both kinds of replacement are cancelled.
    for (const char* with : {"abcd", "xyz"}) {
        CancelAt counter(0);
        {
            TestEditor t(false);
            t.setBytes(doc);
            ASSERT_EQ(replaceAll(t.ed, req("abc", with), &counter).outcome, ReplaceOutcome::Done);
        }
        // With fewer than two questions the loop below would prove little, or with none nothing at
        // all.
        ASSERT_GE(counter.calls, 2) << with;
        // Relies on the same document asking the same questions each time, so that question k is
        // always reached.
        for (int k = 1; k <= counter.calls; ++k) {
            // A fresh editor for each k, so an empty journal and an unmodified document say
            // something about this cancel alone.
            TestEditor t(false);
            t.setBytes(doc);
            CancelAt cancel(k);
            EXPECT_EQ(replaceAll(t.ed, req("abc", with), &cancel).outcome, ReplaceOutcome::Cancelled) << with << k;
            EXPECT_TRUE(t.bytes() == bytesOf(doc)) << with << k;
            EXPECT_TRUE(t.ed.journal.undo.empty()) << with << k;
            EXPECT_FALSE(t.ed.doc.isModified()) << with << k;
        }
    }
}

// Mixes a replace-all with typed characters, to show that its record takes its place in the
// journal like any other edit.
TEST(ReplaceAll, ANewEditAfterAnUndoDropsTheRedoAndTheRecordStaysExact)
{
    TestEditor t;
    t.setBytes("a1a2a3");
    ASSERT_EQ(replaceAll(t.ed, req("a", "AA"), nullptr).outcome, ReplaceOutcome::Done);
    EXPECT_EQ(topRecord(t.ed.journal.undo, false).kind, RecordReplaceAll);
    EXPECT_EQ(t.ed.view.caretOffset(), 0);
    // The caret goes behind the last byte, so the typed character is appended and not written over
    // the first one.
    t.ed.view.setCaretOffset(t.ed.doc.length);
    typeCharacter(t.ed, 'z');
    EXPECT_EQ(t.bytes(), bytesOf("AA1AA2AA3z"));
    // The journal is last in, first out: this takes back the "z", the next call the whole
    // replacement. The two redo calls then run in the opposite order.
    undo(t.ed);
    undo(t.ed);
    EXPECT_EQ(t.bytes(), bytesOf("a1a2a3"));
    redo(t.ed);
    redo(t.ed);
    EXPECT_EQ(t.bytes(), bytesOf("AA1AA2AA3z"));
    undo(t.ed);
    undo(t.ed);
    typeCharacter(t.ed, 'q'); // overwrites the first byte: a new edit
    // The two undone edits were made on bytes that have now changed, so neither may be redone.
    EXPECT_TRUE(t.ed.journal.redo.empty());
    undo(t.ed);
    EXPECT_EQ(t.bytes(), bytesOf("a1a2a3"));
}

// The scope's start stays and its end moves by the growth of the hits inside: two hits, one byte
// longer each, take 6 to 8. The caller gets the new end in the result and the view selects the
// same range.
TEST(ReplaceAll, ASelectionScopeStaysSelectedWithItsNewEnd)
{
    TestEditor t;
    t.setBytes("abababab");
    const ReplaceResult r = replaceAll(t.ed, inScope(req("ab", "xyz"), 2, 6), nullptr);
    EXPECT_EQ(r.scopeEnd, 8);
    EXPECT_EQ(t.ed.view.selectionStart, 2);
    EXPECT_EQ(t.ed.view.selectionEnd, 8);
    EXPECT_EQ(replacedCountText(r.count), "2 箇所を置換しました");
}

// One replacement doubles the scope and the other empties it. 65 bytes give 65 / 16 + 1 = 5; "aa"
// makes 129 bytes and a maximum of 9, and the deletion leaves 1 byte and a maximum of 1.
TEST(ReplaceAll, AScopeThatChangesTheRowCountResizesTheScrollBar)
{
    for (const char* with : {"aa", ""}) {
        TestEditor t;
        t.setBytes(std::string(64, 'a') + "b"); // rows 0 to 4
        normalizeCaret(t.ed);
        ASSERT_EQ(t.surface.vertical.maximum, 5);
        // The scope ends before the "b", so the document never becomes empty, even when every "a"
        // is deleted.
        const ReplaceResult r = replaceAll(t.ed, inScope(req("a", with), 0, 64), nullptr);
        ASSERT_EQ(r.outcome, ReplaceOutcome::Done) << with;
        EXPECT_EQ(t.surface.vertical.maximum, t.ed.doc.length / 16 + 1) << with;
    }
}

// Going down, the search starts at the selection's end, so a bare caret can take a hit right where
// it stands. Going up, a hit must end at or before the selection's start: from 4 the hit at 3 to 5
// does not count and the one at 0 is taken. Starting from the top goes to the edge of the scope
// instead, or to its bottom when going up.
TEST(FindForReplace, StepsThroughTheScopeWithoutOverlappingTheSelection)
{
    struct Case {
        const char* name;
        std::int32_t selStart, selEnd; // the caret at selStart
        bool up, fromTop;
        std::int32_t scopeStart, scopeEnd; // -1: the whole document
        std::int32_t want;                 // the hit selected; -1 a beep
    };
    // "aaXaaXaa": hits of "aa" at 0, 3 and 6.
    const Case cases[] = {
        {"down from the caret takes a hit at the caret", 3, 3, false, false, -1, -1, 3},
        {"down from a hit finds the next", 0, 2, false, false, -1, -1, 3},
        {"down past the last beeps", 6, 8, false, false, -1, -1, -1},
        {"up from a hit finds the one before", 3, 5, true, false, -1, -1, 0},
        {"up from the caret needs the whole hit before it", 4, 4, true, false, -1, -1, 0},
        {"up from the start beeps", 0, 0, true, false, -1, -1, -1},
        {"from the top", 6, 6, false, true, -1, -1, 0},
        {"from the bottom going up", 0, 0, true, true, -1, -1, 6},
        {"from the scope's top", 0, 0, false, true, 1, 8, 3},
        {"a hit cut by the scope's end is none", 3, 5, false, false, 0, 7, -1},
        {"going up within the scope", 6, 8, true, false, 2, 8, 3},
    };
    for (const Case& c : cases) {
        TestEditor t;
        t.setBytes("aaXaaXaa");
        t.select(c.selStart, c.selEnd);
        ReplaceRequest rq = req("aa", "");
        rq.up = c.up;
        rq.fromTop = c.fromTop;
        // A start of -1 leaves the request without a scope.
        if (c.scopeStart >= 0)
            rq = inScope(rq, c.scopeStart, c.scopeEnd);
        const ReplaceResult r = findForReplace(t.ed, rq);
        if (c.want < 0) {
            EXPECT_EQ(r.outcome, ReplaceOutcome::NotFound) << c.name;
            EXPECT_EQ(t.prompts.beeps, 1) << c.name;
            // A failed search leaves the selection where it was.
            EXPECT_EQ(t.ed.view.selectionStart, c.selStart) << c.name;
        } else {
            EXPECT_EQ(r.outcome, ReplaceOutcome::Done) << c.name;
            EXPECT_EQ(t.ed.view.selectionStart, c.want) << c.name;
            EXPECT_EQ(t.ed.view.selectionEnd, c.want + 2) << c.name;
        }
    }
}

// Each call replaces the selected hit, if there is one, and then selects the next, so repeating
// the same call walks through the document.
TEST(ReplaceSelected, ReplacesASelectedHitThenSelectsTheNextOne)
{
    TestEditor t;
    t.setBytes("aaXaaXaa");
    ReplaceRequest rq = req("aa", "b");
    // Nothing selected: only finds.
    ReplaceResult r = replaceSelected(t.ed, rq);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(t.ed.view.selectionStart, 0);
    r = replaceSelected(t.ed, rq);
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(r.nextFound);
    EXPECT_EQ(t.bytes(), bytesOf("bXaaXaa"));
    EXPECT_EQ(t.ed.view.selectionStart, 2);
    EXPECT_EQ(t.ed.view.selectionEnd, 4);
    // This call gives "bXbXaa" with the last hit selected; the next one replaces that and finds
    // nothing more, which is the only beep of the test.
    r = replaceSelected(t.ed, rq);
    r = replaceSelected(t.ed, rq);
    EXPECT_EQ(t.bytes(), bytesOf("bXbXb"));
    EXPECT_FALSE(r.nextFound);
    EXPECT_EQ(t.prompts.beeps, 1);
    // Each replacement is one undo step.
    undo(t.ed);
    EXPECT_EQ(t.bytes(), bytesOf("bXbXaa"));
    undo(t.ed);
    undo(t.ed);
    EXPECT_EQ(t.bytes(), bytesOf("aaXaaXaa"));
    EXPECT_FALSE(t.ed.doc.isModified());
}

// The replacement and the new selection both change the picture, yet one repaint of the whole view
// must do for both.
TEST(ReplaceSelected, ReplacingAndSelectingTheNextHitRepaintsOnceAndResizesTheScrollBar)
{
    TestEditor t;
    t.setBytes(std::string(64, 'a'));
    normalizeCaret(t.ed);
    t.select(0, 32);
    // Drops the paints of the set-up, so that only those of the replacement are compared.
    t.surface.paints.clear();
    const ReplaceResult r = replaceSelected(t.ed, req(std::string(32, 'a'), ""));
    ASSERT_TRUE(r.nextFound);
    // The next 32 bytes have moved down to 0, so the selection has the same offsets as before
    // although it covers other bytes.
    EXPECT_EQ(t.ed.view.selectionStart, 0);
    EXPECT_EQ(t.ed.view.selectionEnd, 32);
    EXPECT_EQ(t.surface.paints, std::vector<int>{repaint::Whole});
    // 32 bytes are left: 32 / 16 + 1 = 3.
    EXPECT_EQ(t.surface.vertical.maximum, 3);
}

// With "long" the scope's end goes from 5 to 7 and then 9, with the empty text from 5 to 3 and
// then 1. The end must move before the next hit is looked for, or the search would be held to the
// old length.
TEST(ReplaceSelected, InsideAScopeTheScopeEndMovesWithTheLengthAndBoundsTheNextSearch)
{
    struct Case {
        const char* with;
        std::string afterFirst;
        std::int32_t scopeEnd, nextStart; // after the first replacement
        std::string afterSecond;
        std::int32_t secondScopeEnd;
    };
    // "abXab" is the scope; the "ab" after it is never found.
    const Case cases[] = {
        {"long", "longXabXab", 7, 5, "longXlongXab", 9},
        {"", "XabXab", 3, 1, "XXab", 1},
    };
    for (const Case& c : cases) {
        TestEditor t;
        t.setBytes("abXabXab");
        t.select(0, 2);
        ReplaceResult r = replaceSelected(t.ed, inScope(req("ab", c.with), 0, 5));
        EXPECT_EQ(r.count, 1) << c.with;
        EXPECT_EQ(t.bytes(), bytesOf(c.afterFirst)) << c.with;
        EXPECT_EQ(r.scopeEnd, c.scopeEnd) << c.with;
        EXPECT_TRUE(r.nextFound) << c.with;
        EXPECT_EQ(t.ed.view.selectionStart, c.nextStart) << c.with;
        EXPECT_EQ(t.ed.view.selectionEnd, c.nextStart + 2) << c.with;

        // The caller has to hand the returned end back in. With the old 5 the hit selected at 5 to
        // 7 in "longXabXab" would lie outside the scope and would not be replaced.
        r = replaceSelected(t.ed, inScope(req("ab", c.with), 0, r.scopeEnd));
        EXPECT_EQ(r.count, 1) << c.with;
        EXPECT_EQ(t.bytes(), bytesOf(c.afterSecond)) << c.with;
        EXPECT_EQ(r.scopeEnd, c.secondScopeEnd) << c.with;
        EXPECT_FALSE(r.nextFound) << c.with;
        EXPECT_EQ(t.prompts.beeps, 1) << c.with;
    }
}

// The new "aaaa" contains the find text itself. The upward search has to end at 3, where the
// replacement starts, and so reaches the hit at 0 and not the text just written.
TEST(ReplaceSelected, GoingUpTheReplacementIsNotFoundAgain)
{
    TestEditor t;
    t.setBytes("aaXaa");
    t.select(3, 5);
    ReplaceRequest rq = req("aa", "aaaa");
    rq.up = true;
    const ReplaceResult r = replaceSelected(t.ed, rq);
    EXPECT_EQ(t.bytes(), bytesOf("aaXaaaa"));
    EXPECT_TRUE(r.nextFound);
    EXPECT_EQ(t.ed.view.selectionStart, 0);
}

// The first selection is a hit but starts before the scope, so the call moves on to the hit at 3.
// The second one, "bX", lies in an unscoped document but is no hit. Neither changes a byte.
TEST(ReplaceSelected, ASelectionThatIsNoHitOrLiesOutsideTheScopeOnlyFinds)
{
    TestEditor t;
    t.setBytes("abXab");
    t.select(0, 2);
    const ReplaceResult r = replaceSelected(t.ed, inScope(req("ab", "Q"), 1, 5));
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(t.bytes(), bytesOf("abXab"));
    EXPECT_EQ(t.ed.view.selectionStart, 3);
    t.select(1, 3);
    EXPECT_EQ(replaceSelected(t.ed, req("ab", "Q")).count, 0);
    EXPECT_EQ(t.bytes(), bytesOf("abXab"));
}

} // namespace
} // namespace kx
