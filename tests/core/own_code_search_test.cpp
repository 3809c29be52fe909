// Searching in UTF-8 and EUC-JP: the text is encoded in the code, the
// caseless method folds ASCII letters only, and the scans' skips never step
// over a hit, forward, backward and by vector.

#include "core/char_code_mode.h"
#include "core/search.h"
#include "editor/replace_commands.h"
#include "editor/search_commands.h"
#include "fakes/test_editor.h"

#include <gtest/gtest.h>

#include <random>

namespace kx {
namespace {

using test::TestEditor;
using Bytes = std::vector<std::uint8_t>;

TEST(OwnCodeSearch, StringMethodsReadTheTextInTheCode)
{
    struct Case {
        const char* name;
        std::int32_t mode;
        std::string doc; // bytes in the mode
        std::int32_t caret;
        std::int32_t method;
        std::string text; // as typed (UTF-8)
        void (*command)(Editor&, const std::string&);
        std::optional<std::int32_t> hit;
        std::int32_t length = 0;
    } cases[] = {
        {"UTF-8 as itself", CharCodeUtf8, "xx日本", 0, SearchStringExactCase, "日本", searchFromTop, 2, 6},
        {"UTF-8 four bytes", CharCodeUtf8, "a😀", 0, SearchString, "😀", searchNext, 1, 4},
        {"UTF-8 previous", CharCodeUtf8, "日本x日本", 13, SearchString, "日本", searchPrevious, 7, 6},
        {"UTF-8 next past the caret", CharCodeUtf8, "日本x日本", 0, SearchString, "日本", searchNext, 7, 6},
        // ぁ ends in 81, a lead byte of Shift-JIS: the letter after it is
        // still a letter.
        {"UTF-8 letter after ぁ folds", CharCodeUtf8,
         "\xE3\x81\x81"
         "A",
         0, SearchString, "ぁa", searchFromTop, 0, 4},
        {"UTF-8 exact keeps the case", CharCodeUtf8,
         "\xE3\x81\x81"
         "A",
         0, SearchStringExactCase, "ぁa", searchFromTop, std::nullopt},
        // ち is E3 81 A1: A1 is 81 + 32, but no byte of a character is a letter.
        {"UTF-8 ぁ is not ち", CharCodeUtf8,
         "\xE3\x81\xA1"
         "a",
         0, SearchString, "ぁa", searchFromTop, std::nullopt},
        {"UTF-8 full-width letters do not fold", CharCodeUtf8, "Ａ", 0, SearchString, "ａ", searchFromTop,
         std::nullopt},
        {"EUC-JP pair", CharCodeEucJp, "x\xA4\xA2", 0, SearchString, "あ", searchFromTop, 1, 2},
        {"EUC-JP katakana", CharCodeEucJp, "\x8E\xB1\x8E\xB2", 0, SearchString, "ｲ", searchNext, 2, 2},
        {"EUC-JP JIS X 0212", CharCodeEucJp, "ab\x8F\xB0\xA1", 0, SearchString, "丂", searchNext, 2, 3},
        // ゃ is A4 E3: E3 is a Shift-JIS lead byte.
        {"EUC-JP letter after ゃ folds", CharCodeEucJp,
         "\xA4\xE3"
         "A",
         2, SearchString, "ゃa", searchPrevious, 0, 3},
        // ち is A4 C1, ぁ A4 A1.
        {"EUC-JP ぁ is not ち", CharCodeEucJp,
         "\xA4\xC1"
         "a",
         0, SearchString, "ぁa", searchFromTop, std::nullopt},
        {"EUC-JP cannot hold 한", CharCodeEucJp, "abc", 0, SearchString, "한", searchFromTop, std::nullopt},
        {"UTF-8 data search stays data", CharCodeUtf8, "\x01\xE6", 0, SearchHexData, "E6", searchFromTop, 1, 1},
    };
    for (const auto& c : cases) {
        TestEditor t;
        t.setBytes(c.doc);
        t.ed.view.setCaretOffset(c.caret);
        t.ed.view.charCodeMode = c.mode;
        t.ed.searchMethod = c.method;
        c.command(t.ed, c.text);
        ASSERT_EQ(t.prompts.beeps, c.hit ? 0 : 1) << c.name;
        EXPECT_EQ(t.ed.searchHistory.entries().size(), 1u) << c.name;
        if (c.hit) {
            EXPECT_EQ(t.ed.view.selectionStart, *c.hit) << c.name;
            EXPECT_EQ(t.ed.view.selectionEnd - t.ed.view.selectionStart, c.length) << c.name;
        }
    }
}

TEST(OwnCodeSearch, ReplacingWritesTheReplacementInTheCode)
{
    const struct {
        std::int32_t mode;
        std::string doc, find, with, after;
        ReplaceOutcome outcome;
    } cases[] = {
        {CharCodeUtf8, "a日b日", "日", "本", "a本b本", ReplaceOutcome::Done},
        {CharCodeUtf8, "xAx", "a", "😀", "x😀x", ReplaceOutcome::Done},
        {CharCodeEucJp, "\xA4\xA2-\xA4\xA2", "あ", "ｱ", "\x8E\xB1-\x8E\xB1", ReplaceOutcome::Done},
        {CharCodeEucJp, "\xA4\xA2", "あ", "한", "\xA4\xA2", ReplaceOutcome::BadText},
    };
    for (const auto& c : cases) {
        TestEditor t;
        t.setBytes(c.doc);
        t.ed.view.charCodeMode = c.mode;
        ReplaceRequest rq;
        rq.findText = c.find;
        rq.replaceText = c.with;
        const ReplaceResult r = replaceAll(t.ed, rq, nullptr);
        EXPECT_EQ(r.outcome, c.outcome) << c.with;
        const Bytes want(c.after.begin(), c.after.end());
        EXPECT_EQ(t.bytes(), want) << c.with;
    }
}

TEST(OwnCodeSearch, ALongTextIsCutToWholeCharacters)
{
    std::string doc;
    for (int i = 0; i < 90; ++i)
        doc += "日";
    TestEditor t;
    t.setBytes(doc);
    t.ed.view.charCodeMode = CharCodeUtf8;
    t.ed.searchMethod = SearchStringExactCase;
    searchFromTop(t.ed, doc.substr(0, 3 * 86)); // 258 bytes: 85 characters fit
    EXPECT_EQ(t.ed.view.selectionStart, 0);
    EXPECT_EQ(t.ed.view.selectionEnd, 255);
}

TEST(OwnCodeSearch, CaselessPatternsFlagOnlyAsciiLetters)
{
    for (std::int32_t mode : {CharCodeUtf8, CharCodeEucJp}) {
        // Bytes that begin Shift-JIS pairs, then letters.
        const std::string text =
            "\x81\xE3"
            "aZ\x9F"
            "b";
        const auto p = buildPattern(text, SearchString, mode);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->bytes, (Bytes{0x81, 0xE3, 'A', 'Z', 0x9F, 'B'}));
        EXPECT_EQ(p->letterFlags, (Bytes{0, 0, 1, 1, 0, 1}));
    }
}

// Every start checked in turn: the answer no skip can get wrong.
std::int64_t naiveForward(const Bytes& text, std::int32_t n, const SearchPattern& p, std::int64_t from)
{
    for (std::int64_t s = from; s + p.size() <= n; ++s) {
        std::int32_t k = 0;
        while (k < p.size() && (text[std::size_t(s + k)] == p.bytes[std::size_t(k)] ||
                                (p.caseless && p.letterFlags[std::size_t(k)] &&
                                 text[std::size_t(s + k)] == p.bytes[std::size_t(k)] + 32)))
            ++k;
        if (k == p.size())
            return s;
    }
    return -1;
}

std::int64_t naiveBackward(const Bytes& text, std::int32_t n, const SearchPattern& p, std::int64_t last)
{
    for (std::int64_t s = std::min<std::int64_t>(last, n - p.size()); s >= 0; --s)
        if (naiveForward(text, n, p, s) == s)
            return s;
    return -1;
}

// Characters whose bytes sit next to letters and differ from each other
// by 32, in texts long enough for whole vector blocks.
TEST(OwnCodeSearch, ScansFindWhatEveryStartCheckedInTurnFinds)
{
    const std::vector<std::string> utf8 = {"a", "A", "b", "\xE3\x81\x81", "\xE3\x81\xA1", "\xE3\x81\xE1", "日", "Ａ"};
    const std::vector<std::string> euc = {"a",        "A",        "b",        "\xA4\xA1",
                                          "\xA4\xC1", "\xA4\xE1", "\x8E\xB1", "\x8F\xB0\xA1"};
    std::mt19937 rng(11);
    for (std::int32_t mode : {CharCodeUtf8, CharCodeEucJp}) {
        const std::vector<std::string>& alphabet = mode == CharCodeUtf8 ? utf8 : euc;
        for (int round = 0; round < 200; ++round) {
            std::string doc;
            const int chars = int(rng() % 120);
            for (int i = 0; i < chars; ++i)
                doc += alphabet[rng() % alphabet.size()];
            std::string pat;
            const int m = 1 + int(rng() % 4);
            for (int i = 0; i < m; ++i)
                pat += alphabet[rng() % alphabet.size()];
            const auto n = std::int32_t(doc.size());
            Bytes text(doc.begin(), doc.end());
            text.resize(text.size() + 64, 'a'); // storage past the length, never a hit
            for (std::int32_t method : {SearchString, SearchStringExactCase}) {
                const auto p = buildPattern(pat, method, mode);
                ASSERT_TRUE(p);
                for (std::int64_t from = 0; from <= n; from += 1 + std::int64_t(rng() % 30)) {
                    const std::int64_t forward = naiveForward(text, n, *p, from);
                    const std::int64_t backward = naiveBackward(text, n, *p, from - 1);
                    EXPECT_EQ(searchForward(text.data(), n, *p, from), forward);
                    EXPECT_EQ(horspoolForward(text.data(), n, *p, from), forward);
                    EXPECT_EQ(searchBackward(text.data(), n, *p, from - 1), backward);
                    EXPECT_EQ(horspoolBackward(text.data(), n, *p, from - 1), backward);
                }
            }
        }
    }
}

} // namespace
} // namespace kx
