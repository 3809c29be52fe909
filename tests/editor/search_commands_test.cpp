/*
 * Runs the search commands on a test editor and calls the pattern builder and the scanners
 * directly. A command takes its method and character mode from the editor, so both must be set
 * before it is called. The typed text becomes a byte pattern, a scan looks for it forward or
 * backward, and a hit becomes the selection with the caret at its start, while a miss beeps. A
 * text that gives no pattern does neither. With the jump method the same command reads the text as
 * a hexadecimal position and moves the caret there.
 */
#include "editor/search_commands.h"

#include "core/search.h"
#include "editor/editor.h"
#include "fakes/test_editor.h"
#include "platform/cp932.h"
#include "shell/command_ids.h"
#include "view/caret_selection.h"

#include <gtest/gtest.h>

#include <optional>

namespace kx {
namespace {

using test::TestEditor;
using namespace std::string_literals;
using Bytes = std::vector<std::uint8_t>;

// The bytes from start up to but not including end, so their difference is the pattern's length.
struct Hit {
    std::int32_t start, end;
};

// Runs one command on a fresh editor; the selection it leaves, or nothing
// when it beeped.
std::optional<Hit> run(const std::string& doc, std::int32_t caret, std::int32_t method, const std::string& text,
                       void (*command)(Editor&, const std::string&), std::int32_t mode = CharCodeShiftJis)
{
    // A new editor for each call, so a beep can only come from the command under test.
    TestEditor t;
    t.setBytes(doc);
    t.ed.view.setCaretOffset(caret);
    t.ed.view.charCodeMode = mode;
    t.ed.searchMethod = method;
    command(t.ed, text);
    if (t.prompts.beeps > 0)
        return std::nullopt;
    // Checked in here so that every hit found through this helper also proves where the caret
    // went.
    EXPECT_EQ(t.ed.view.caretOffset(), t.ed.view.selectionStart);
    return Hit{t.ed.view.selectionStart, t.ed.view.selectionEnd};
}

// Going forward, the search starts one byte past the caret: "aaa" in "aaaa" is found at 1 from
// caret 0, while from caret 1 only two bytes are left. Going back, the hit must end at or before
// the caret, so caret 4 in "xabcx" finds 1 to 4. From the top the caret plays no part.
TEST(Search, FindsByMethodDirectionAndBounds)
{
    // For data texts a lone digit is a byte, so "0A0" is 0A 00, and reading stops at the first
    // thing that is no digit, so "41 zz" is 41. In the two-byte cases 83 61 has the letter "a" as
    // its trail byte and must not be folded to 83 41.
    struct Case {
        const char* name;
        std::string doc;
        std::int32_t caret;
        std::int32_t method;
        std::string text;
        void (*command)(Editor&, const std::string&);
        // Where the hit starts, or nothing when the command has to beep.
        std::optional<std::int32_t> hit;
    } cases[] = {
        {"caseless finds ABC", "xxABC", 0, SearchString, "abc", searchNext, 2},
        {"caseless finds AbC", "xxAbC", 0, SearchString, "abc", searchNext, 2},
        {"caseless upper text finds abc", "xxabc", 0, SearchString, "ABC", searchNext, 2},
        {"exact skips ABC", "ABCabc", 0, SearchStringExactCase, "abc", searchFromTop, 3},
        {"exact finds nothing", "ABCAbC", 0, SearchStringExactCase, "abc", searchFromTop, std::nullopt},
        {"two-byte character only as itself",
         "\x83"
         "a"
         "\x83\x41",
         0, SearchString, "ア", searchFromTop, 2},
        {"trail byte is no letter",
         "\x83"
         "a",
         0, SearchString, "ア", searchFromTop, std::nullopt},
        {"next starts one past the caret", "aaaa", 0, SearchStringExactCase, "aaa", searchNext, 1},
        {"next from the last overlap", "aaaa", 1, SearchStringExactCase, "aaa", searchNext, std::nullopt},
        {"from the top at offset 0", "abcabc", 4, SearchString, "abc", searchFromTop, 0},
        {"previous at offset 0 beeps", "abcabc", 0, SearchString, "abc", searchPrevious, std::nullopt},
        {"previous just after a hit", "xabcx", 4, SearchString, "abc", searchPrevious, 1},
        {"previous takes the nearest", "abcabcx", 7, SearchString, "abc", searchPrevious, 3},
        {"pattern longer than the file", "ab", 0, SearchString, "abc", searchFromTop, std::nullopt},
        {"data text", "\x01\x41\x42\x43", 0, SearchHexData, "41 4243", searchNext, 1},
        {"data 0A0 is 0A 00", "\x0A\x0A\x00"s, 0, SearchHexData, "0A0", searchFromTop, 1},
        {"data 41 zz is 41 alone", "xA", 0, SearchHexData, "41 zz", searchFromTop, 1},
        {"data 4 1 is 04 01", "\x04\x01", 0, SearchHexData, "4 1", searchFromTop, 0},
    };
    for (const auto& c : cases) {
        const auto got = run(c.doc, c.caret, c.method, c.text, c.command);
        // An assertion, because the expected offset is read below whenever a hit was found.
        ASSERT_EQ(got.has_value(), c.hit.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(got->start, *c.hit) << c.name;
            // The expected length is that of the converted text: "ア" is three bytes in UTF-8 but
            // selects two.
            EXPECT_EQ(got->end - got->start, std::int32_t(buildPattern(cp932::fromUtf8(c.text), c.method, 1)->size()))
                << c.name;
        }
    }
}

TEST(Search, UnicodeModeSearchesUtf16UnitsExactly)
{
    // The literal is split because "\x00a" would be read as a single escape. The hit 41 00 starts
    // at 1, so units need not lie on even offsets.
    EXPECT_EQ(run("aA\x00"
                  "a\x00"s,
                  0, SearchString, "A", searchNext, CharCodeUnicode)
                  ->start,
              1);
    // A caseless method makes no difference in Unicode mode: 61 00 is not taken for 41 00.
    EXPECT_FALSE(run("a\x00"s, 0, SearchString, "A", searchFromTop, CharCodeUnicode));
    const auto p = buildPattern("A", SearchString, CharCodeUnicode);
    EXPECT_EQ(p->bytes, (Bytes{0x41, 0x00}));
    EXPECT_FALSE(p->caseless);
}

// If a character without a code-page form were turned into a dot, searching "é" would find the "."
// at 0. It has to miss instead, while a real "." is still found there.
TEST(Search, ACharacterOutsideTheCodePageIsNoDotButUtf16InUnicodeMode)
{
    // The "x" puts "é" at 3 (E9 00) and the emoji at 5, as the surrogate pair 3D D8 00 DE.
    const std::string doc =
        ".\x00"
        "x\xE9\x00"
        "\x3D\xD8\x00\xDE"s; // ". é 😀" with stray bytes
    struct Case {
        const char* text;
        std::int32_t method, mode;
        std::optional<std::int32_t> hit;
    } cases[] = {
        {"é", SearchString, CharCodeShiftJis, std::nullopt},
        {"xé", SearchStringExactCase, CharCodeShiftJis, std::nullopt},
        {"é", SearchString, CharCodeUnicode, 3},
        {"é", SearchStringExactCase, CharCodeUnicode, 3},
        {"😀", SearchString, CharCodeUnicode, 5},
        {".", SearchString, CharCodeShiftJis, 0},
    };
    for (const auto& c : cases) {
        TestEditor t;
        t.setBytes(doc);
        t.ed.view.charCodeMode = c.mode;
        t.ed.searchMethod = c.method;
        searchFromTop(t.ed, c.text);
        EXPECT_EQ(t.prompts.beeps, c.hit ? 0 : 1) << c.text << " " << c.mode;
        if (c.hit)
            EXPECT_EQ(t.ed.view.selectionStart, *c.hit) << c.text << " " << c.mode;
        else
            EXPECT_FALSE(t.ed.view.hasSelection()) << c.text;
        EXPECT_EQ(t.ed.searchHistory.entries().size(), 1u) << c.text; // remembered either way
    }
}

// A text that yields no pattern is dropped without a beep or a repaint, unlike a pattern that is
// not found.
TEST(Search, EmptyPatternsAndOverlongUnicodeTextsDoNothing)
{
    // The document holds these very characters, so reading a bad data text as plain letters would
    // give a hit and a repaint.
    for (const std::string text : {"", "0G", "zz"}) {
        TestEditor t;
        t.setBytes("0G zz");
        t.ed.searchMethod = SearchHexData;
        searchFromTop(t.ed, text);
        EXPECT_EQ(t.prompts.beeps, 0) << text;
        EXPECT_TRUE(t.surface.paints.empty()) << text;
    }
    // The limit lies between 127 and 128 characters; 127 of them make 254 bytes at two bytes each.
    EXPECT_FALSE(buildPattern(std::string(128, 'a'), SearchString, CharCodeUnicode));
    EXPECT_EQ(buildPattern(std::string(127, 'a'), SearchString, CharCodeUnicode)->size(), 254);
    TestEditor t;
    t.setBytes(std::string(400, 'a'));
    t.ed.view.charCodeMode = CharCodeUnicode;
    searchFromTop(t.ed, std::string(200, 'a'));
    EXPECT_EQ(t.prompts.beeps, 0);
    EXPECT_FALSE(t.ed.view.hasSelection());
}

TEST(Search, PreviousNeverReachesPastTheLength)
{
    TestEditor t;
    t.setBytes("xxabc");
    // A backward search for "abc" would need the hit to end at 5, past the length of 4. "ab" ends
    // exactly at 4 and is still found.
    t.ed.doc.length = 4; // "c" stays in storage, as after a deletion
    t.ed.view.setCaretOffset(4);
    t.ed.searchMethod = SearchStringExactCase;
    searchPrevious(t.ed, "abc");
    EXPECT_EQ(t.prompts.beeps, 1);
    searchPrevious(t.ed, "ab");
    EXPECT_EQ(t.ed.view.selectionStart, 2);
}

TEST(Search, AHitSelectsScrollsAndRepaintsTheWholeView)
{
    TestEditor t; // 20 visible rows
    std::string doc(16 * 200, 'x');
    doc.replace(16 * 150 + 3, 3, "abc");
    t.setBytes(doc);
    // Turned off beforehand, so that the check below shows the search turning it on.
    t.ed.view.viewFocused = false;
    searchNext(t.ed, "ABC");
    // The hit is at 16 * 150 + 3, so it lies in row 150, which also becomes the top row and the
    // scroll bar's position.
    EXPECT_EQ(t.ed.view.caretRow, 150);
    EXPECT_EQ(t.ed.view.topRow, 150);
    EXPECT_EQ(t.surface.vertical.position, 150);
    EXPECT_EQ(t.ed.view.selectionStart, 16 * 150 + 3);
    EXPECT_EQ(t.ed.view.selectionEnd, 16 * 150 + 6);
    EXPECT_FALSE(t.ed.view.extendSelection);
    EXPECT_TRUE(t.ed.view.viewFocused);
    EXPECT_EQ(t.surface.paints.back(), repaint::Whole);
    // Near the end the top row stops at the last page.
    searchNext(t.ed, "abc");
    // The second search starts behind the only hit: it beeps and the old selection stays.
    EXPECT_EQ(t.prompts.beeps, 1);
    EXPECT_EQ(t.ed.view.selectionStart, 16 * 150 + 3);
}

// Spaces are allowed before the number but not after it, and spaces alone mean 0. A jump to the
// length itself, 0x1000, is allowed and one byte more is not. Without the memory flag 3010 is a
// plain offset and too large.
TEST(Jump, ReadsOffsetsAndMemoryAddresses)
{
    struct Case {
        const char* text;
        bool memory;
        std::optional<std::int32_t> offset;
    } cases[] = {
        {"  1F", false, 0x1F},         {"1F ", false, std::nullopt}, {"   ", false, 0},
        {"1f", false, 0x1F},           {"1G", false, std::nullopt},  {"1000", false, 0x1000},
        {"1001", false, std::nullopt}, {"3010", true, 0x410},        {"3010", false, std::nullopt},
        {"2FFF", true, std::nullopt},
    };
    for (const auto& c : cases) {
        TestEditor t;
        t.setBytes(std::string(0x1000, 'x'));
        t.ed.doc.sectionMap.sectionCount = 1;
        // Maps address 0x3000 to offset 0x400, so 3010 leads to 0x400 + 0x10 = 0x410, while 2FFF
        // lies before the section and beeps.
        t.ed.doc.sectionMap.entries[0] = {0x400, 0x3000, 0x200};
        t.ed.flags.set(status::ShowMemoryAddress, c.memory);
        t.ed.searchMethod = SearchJump;
        // Starts with a selection, so that the check below shows the jump removing it.
        t.ed.view.selectionStart = 1;
        t.ed.view.selectionEnd = 2;
        t.ed.view.previousSelectionEnd = 2;
        searchNext(t.ed, c.text);
        EXPECT_EQ(t.prompts.beeps, c.offset ? 0 : 1) << c.text;
        if (c.offset) {
            EXPECT_EQ(t.ed.view.caretOffset(), *c.offset) << c.text;
            EXPECT_FALSE(t.ed.view.hasSelection()) << c.text;
            EXPECT_EQ(t.surface.paints.back(), repaint::Whole) << c.text;
        }
        // Jump targets are not remembered, whether they could be reached or not; searched texts
        // are.
        EXPECT_TRUE(t.ed.searchHistory.entries().empty()) << c.text;
    }
}

TEST(SearchMethodCommand, ChecksOneRadioItem)
{
    // One call has to change three things together: the editor's method, the menu's check marks
    // and the search box, which is redrawn once.
    TestEditor t;
    setSearchMethod(t.ed, SearchHexData);
    EXPECT_EQ(t.ed.searchMethod, SearchHexData);
    EXPECT_TRUE(t.shell.checks[cmd::SearchMethodData]);
    EXPECT_FALSE(t.shell.checks[cmd::SearchMethodString]);
    EXPECT_EQ(t.shell.searchEditRedraws, 1);
}

// Runs the two Horspool functions, the general searches and the editor commands on the same text,
// and all must give the same offset.
TEST(SearchScan, FindsWordsWhoseTrailBytesAreLowerCaseLetters)
{
    // テ 83 65, ト 83 67, デ 83 66, フ 83 74, Ｂ 82 61, Ｚ 82 79: a trail byte that is a
    // lower-case letter must not shift like the upper-cased pattern letter.
    struct Case {
        const char* before;
        const char* word;
    } cases[] = {{"abcde", "テスト"}, {"abcde", "データ"}, {"テスス", "ファイル"}, {"abcde", "ＢＺ"}};
    for (const auto& c : cases) {
        // The builder is called with code-page text here, whereas the commands further down get
        // the word in UTF-8 and convert it themselves.
        const std::string before = cp932::fromUtf8(c.before), word = cp932::fromUtf8(c.word);
        const auto p = buildPattern(word, SearchString, CharCodeShiftJis);
        ASSERT_TRUE(p) << c.word;
        // Every alignment of the windows, and texts long enough for whole
        // vector blocks on both sides of the hit.
        for (std::size_t pad : {0u, 1u, 2u, 3u, 7u, 40u}) {
            const std::string doc = std::string(pad, 'x') + before + word + std::string(pad, 'x');
            const Bytes text(doc.begin(), doc.end());
            const auto n = std::int32_t(text.size());
            // Counted in code-page bytes: "テスス" is six of them, so with a pad of 3 the word starts
            // at 9.
            const std::int64_t at = std::int64_t(pad + before.size());
            EXPECT_EQ(horspoolForward(text.data(), n, *p, 0), at) << c.word << " pad " << pad;
            EXPECT_EQ(searchForward(text.data(), n, *p, 0), at) << c.word << " pad " << pad;
            // Backward scans take the end that a hit may reach, so n also allows the word to be
            // the very last bytes, as with a pad of 0.
            EXPECT_EQ(horspoolBackward(text.data(), n, *p, n), at) << c.word << " pad " << pad;
            EXPECT_EQ(searchBackward(text.data(), n, *p, n), at) << c.word << " pad " << pad;
            // The command starts at 1, not 0; the text in front of the word keeps the hit clear of
            // that even without padding.
            const auto next = run(doc, 0, SearchString, c.word, searchNext);
            ASSERT_TRUE(next) << c.word << " pad " << pad;
            EXPECT_EQ(next->start, at) << c.word << " pad " << pad;
            const auto previous = run(doc, n, SearchString, c.word, searchPrevious);
            ASSERT_TRUE(previous) << c.word << " pad " << pad;
            EXPECT_EQ(previous->start, at) << c.word << " pad " << pad;
        }
    }
    // The trail byte stays itself: テ does not match 83 45.
    const auto p = buildPattern(cp932::fromUtf8("テ"), SearchString, CharCodeShiftJis);
    // 45 is what 65 becomes when it is upper-cased as a letter, so a scan that folds trail bytes
    // would find a hit here.
    const Bytes other = {'x', 0x83, 0x45, 'x'};
    EXPECT_EQ(searchForward(other.data(), 4, *p, 0), -1);
    EXPECT_EQ(horspoolForward(other.data(), 4, *p, 0), -1);
}

} // namespace
} // namespace kx
