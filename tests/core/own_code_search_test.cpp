// Searching in UTF-8 and EUC-JP: the text is encoded in the code and the
// caseless method folds ASCII letters only (the scans themselves are held
// to every start checked in turn in search_test.cpp).

#include "core/char_code_mode.h"
#include "core/search.h"
#include "editor/replace_commands.h"
#include "editor/search_commands.h"
#include "fakes/test_editor.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kx
