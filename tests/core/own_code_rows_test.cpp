// The row text of UTF-8 and EUC-JP: each character at its first byte's
// cell, the cells of its further bytes blank and pointing back to it, "."
// for every byte of a step that is no character, characters across a row's
// edge shown whole at their start, and the same rows whichever row a run of
// rows starts with.

#include "core/row_layout.h"
#include "core/text_export.h"
#include "fakes/test_editor.h"
#include "written_text.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace std::string_literals;
using test::TestEditor;

// The 17 character cells (the overflow cell last) as they are drawn: a
// cell's character where it has one, else its byte.
std::u32string column(const RowText& r)
{
    std::u32string out;
    for (int j = kCharCell0; j <= kOverflowCell; ++j) {
        const char32_t g = r.hasGlyphs ? r.glyphs[std::size_t(j)] : 0;
        out.push_back(g ? g : char32_t(std::uint8_t(r.cells[std::size_t(j)])));
    }
    return out;
}

std::u32string latin(const std::string& s) { return std::u32string(s.begin(), s.end()); }

struct Rows {
    std::vector<RowText> text;
    std::vector<TrailMap> trail;
    std::vector<bool> carried; // the flag each row hands on
};

// Consecutive rows from `first`, as the painter builds them.
Rows build(const Document& doc, std::int32_t mode, int first, int count)
{
    Rows out;
    bool continued = startCarry(doc, first * kBytesPerRow, mode);
    TrailMap trail{};
    for (int k = 0; k < count; ++k) {
        RowText r;
        buildRow(doc, (first + k) * kBytesPerRow, continued, mode, r, trail);
        out.text.push_back(r);
        out.trail.push_back(trail);
        out.carried.push_back(continued);
    }
    return out;
}

struct Character {
    const char* name;
    std::string bytes;
    char32_t ch;
};

// Every length of character, starting at every cell of row 0: the character
// at its start, its further cells blank with their distance back to it,
// the next row blanking the cells a character running past the edge reaches,
// and row 1 the same when a run of rows starts there.
void expectEveryCell(std::int32_t mode, const std::vector<Character>& characters)
{
    for (const Character& c : characters) {
        const int n = int(c.bytes.size());
        for (int at = 0; at < kBytesPerRow; ++at) {
            SCOPED_TRACE(std::string(c.name) + " at cell " + std::to_string(at));
            TestEditor t(false);
            t.setBytes(std::string(std::size_t(at), '-') + c.bytes + std::string(32, '+'));
            const Rows rows = build(t.ed.doc, mode, 0, 2);
            const int inRow = std::min(n, kBytesPerRow - at);
            const int reach = std::max(at + n - kBytesPerRow, 0);
            std::u32string first = latin(std::string(std::size_t(at), '-'));
            first.push_back(c.ch);
            first += latin(std::string(std::size_t(inRow - 1), ' ') +
                           std::string(std::size_t(kBytesPerRow - at - inRow), '+') + " ");
            EXPECT_EQ(column(rows.text[0]), first);
            TrailMap trail{};
            for (int k = 1; k < inRow; ++k)
                trail[std::size_t(at + k)] = std::uint8_t(k);
            EXPECT_EQ(rows.trail[0], trail);
            EXPECT_EQ(rows.carried[0], reach > 0);
            const std::u32string second =
                latin(std::string(std::size_t(reach), ' ') + std::string(std::size_t(kBytesPerRow - reach), '+') + " ");
            EXPECT_EQ(column(rows.text[1]), second);
            EXPECT_EQ(rows.trail[1], TrailMap{});
            EXPECT_EQ(column(build(t.ed.doc, mode, 1, 1).text[0]), second);
        }
    }
}

TEST(OwnCodeRows, Utf8CharactersOfEveryLengthAtEveryCell)
{
    expectEveryCell(CharCodeUtf8, {{"A", "A", U'A'},
                                   {"e-acute", "\xC3\xA9", U'é'},
                                   {"euro", "\xE2\x82\xAC", U'€'},
                                   {"nichi", "\xE6\x97\xA5", U'日'},
                                   {"grinning face", "\xF0\x9F\x98\x80", U'\U0001F600'},
                                   {"last code point", "\xF4\x8F\xBF\xBF", U'\U0010FFFF'}});
}

TEST(OwnCodeRows, EucJpCharactersOfEveryLengthAtEveryCell)
{
    expectEveryCell(CharCodeEucJp, {{"A", "A", U'A'},
                                    {"half-width a", "\x8E\xB1", U'ｱ'},
                                    {"hiragana a", "\xA4\xA2", U'あ'},
                                    {"JIS X 0212", "\x8F\xB0\xA1", U'丂'}});
}

// Bytes that begin no character show "." each and the walk goes on with
// the byte after; a control character shows "." at its first cell.
TEST(OwnCodeRows, InvalidFormsShowADotPerByte)
{
    const struct {
        std::int32_t mode;
        std::string bytes;
        std::string shown; // the first cells, then '+' up to the row's end
    } cases[] = {
        {CharCodeUtf8, "\xC0\x80", ".."},           // overlong two-byte form
        {CharCodeUtf8, "\xC1\xBF", ".."},           // overlong
        {CharCodeUtf8, "\xE0\x9F\xBF", "..."},      // overlong three-byte form
        {CharCodeUtf8, "\xF0\x8F\xBF\xBF", "...."}, // overlong four-byte form
        {CharCodeUtf8, "\xED\xA0\x80", "..."},      // a surrogate
        {CharCodeUtf8, "\xF4\x90\x80\x80", "...."}, // past U+10FFFF
        {CharCodeUtf8, "\xF5\x80\x80\x80", "...."}, // no such lead byte
        {CharCodeUtf8, "\xFF\xFE", ".."},           //
        {CharCodeUtf8, "\x80\xBF", ".."},           // continuations without a lead
        {CharCodeUtf8,
         "\xE6\x97"
         "A",
         "..A"}, // cut short by a letter
        {CharCodeUtf8,
         "\xF0\x9F\x98"
         "\xE6\x97\xA5",
         "...\x01  "}, // cut short by a lead
        {CharCodeUtf8,
         "\xC2\x85"
         "\x01\x7F",
         ". .."},                               // a C1 control, C0 controls
        {CharCodeEucJp, "\x80\xA0\xFF", "..."}, // bytes no form begins with
        {CharCodeEucJp,
         "\x8E"
         "A",
         ".A"}, // 8E without a katakana byte
        {CharCodeEucJp,
         "\x8E\xE0"
         "A",
         "..A"}, // E0 is no katakana byte
        {CharCodeEucJp,
         "\x8F\xA1"
         "A",
         "..A"}, // 8F with only one pair byte
        {CharCodeEucJp,
         "\xA4"
         "A",
         ".A"}, // a pair byte alone
        {CharCodeEucJp,
         "\xA9\xA1"
         "A",
         "..A"},                           // a pair the table has no character for
        {CharCodeEucJp, "\x01\x7F", ".."}, // control bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " bytes " + std::to_string(c.bytes.size()));
        TestEditor t(false);
        t.setBytes(c.bytes + std::string(16 - c.bytes.size(), '+'));
        std::u32string want = latin(c.shown + std::string(16 - c.shown.size(), '+') + " ");
        for (char32_t& w : want)
            if (w == 1)
                w = U'日'; // the character after the cut-short one
        EXPECT_EQ(column(build(t.ed.doc, c.mode, 0, 1).text[0]), want);
    }
}

// A character the document ends inside is no character: its bytes show
// "." and nothing reaches into the end row.
TEST(OwnCodeRows, ACharacterCutByTheDocumentsEndShowsDots)
{
    const struct {
        std::int32_t mode;
        std::string bytes;
    } cases[] = {
        {CharCodeUtf8, "\xE6\x97"}, {CharCodeUtf8, "\xF0\x9F\x98"}, {CharCodeEucJp, "\xA4"},
        {CharCodeEucJp, "\x8E"},    {CharCodeEucJp, "\x8F\xB0"},
    };
    for (const auto& c : cases) {
        for (int at : {0, 16 - int(c.bytes.size()), 15}) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + std::to_string(at));
            TestEditor t(false);
            t.setBytes(std::string(std::size_t(at), '-') + c.bytes);
            const Rows rows = build(t.ed.doc, c.mode, 0, 2);
            const int inRow = std::min(int(c.bytes.size()), 16 - at);
            EXPECT_EQ(column(rows.text[0]),
                      latin(std::string(std::size_t(at), '-') + std::string(std::size_t(inRow), '.') +
                            std::string(std::size_t(17 - at - inRow), ' ')));
            EXPECT_FALSE(rows.carried[0]);
            if (at + int(c.bytes.size()) > 16) {
                EXPECT_EQ(column(rows.text[1]).substr(0, std::size_t(at) + c.bytes.size() - 16),
                          latin(std::string(std::size_t(at) + c.bytes.size() - 16, '.')));
            }
        }
    }
}

// An EUC-JP pair the table holds no character for steps whole, so the
// characters after it keep their places, and shows "." on both rows when
// it runs across the edge.
TEST(OwnCodeRows, EucJpPairWithoutACharacterAcrossTheEdgeShowsDotsOnBothRows)
{
    TestEditor t(false);
    t.setBytes(std::string(15, '-') +
               "\xA9\xA1"
               "\xA4\xA2" +
               std::string(20, '+'));
    const Rows rows = build(t.ed.doc, CharCodeEucJp, 0, 2);
    EXPECT_TRUE(rows.carried[0]);
    EXPECT_EQ(column(rows.text[0]), latin(std::string(15, '-') + ". "));
    EXPECT_EQ(column(rows.text[1]).substr(0, 4), U".あ +");
    EXPECT_EQ(column(build(t.ed.doc, CharCodeEucJp, 1, 1).text[0]).substr(0, 4), U".あ +");
}

// EUC-JP, like Shift-JIS, is read from the row above as if a character
// began there: pair bytes in a run decode by where the walk began.
TEST(OwnCodeRows, EucJpStartCarryWalksFromTheRowAbove)
{
    TestEditor t(false);
    // Pair bytes from cell 1: the walk pairs them from there, so the one at
    // cell 15 pairs with row 1's first byte; from cell 0 they pair up inside
    // the row and row 1's first byte stands alone.
    t.setBytes("-" + std::string(15, '\xA4') + "\xA2" + std::string(15, '+'));
    EXPECT_TRUE(startCarry(t.ed.doc, 16, CharCodeEucJp));
    EXPECT_EQ(column(build(t.ed.doc, CharCodeEucJp, 1, 1).text[0]).substr(0, 2), U" +");
    t.setBytes(std::string(16, '\xA4') + "\xA2" + std::string(15, '+'));
    EXPECT_FALSE(startCarry(t.ed.doc, 16, CharCodeEucJp));
    EXPECT_EQ(column(build(t.ed.doc, CharCodeEucJp, 1, 1).text[0]).substr(0, 2), U".+");
    // The three-byte form from cell 15 blanks two cells of the next row.
    t.setBytes(std::string(15, '-') + "\x8F\xB0\xA1" + std::string(14, '+'));
    EXPECT_EQ(column(build(t.ed.doc, CharCodeEucJp, 1, 1).text[0]).substr(0, 3), U"  +");
}

TEST(OwnCodeRows, EndAndBlankRowsAreAsInEveryMode)
{
    for (std::int32_t mode : {CharCodeUtf8, CharCodeEucJp}) {
        TestEditor t(false);
        t.setBytes(std::string(16, 'a'));
        const Rows rows = build(t.ed.doc, mode, 0, 3);
        const std::string end(rows.text[1].cells.begin(), rows.text[1].cells.end());
        EXPECT_EQ(end, " 00000010" + std::string(69, ' '));
        EXPECT_EQ(column(rows.text[1]), latin(std::string(17, ' ')));
        const std::string blank(rows.text[2].cells.begin(), rows.text[2].cells.end());
        EXPECT_EQ(blank, std::string(78, ' '));
    }
}

// A dump line: offset, the bytes' digits in their cells, then the characters.
std::string dumpLine(const std::string& offset, const std::string& bytes, const std::string& characters)
{
    std::string line = offset + ": ";
    for (std::size_t i = 0; i < 16; ++i) {
        static const char digits[] = "0123456789ABCDEF";
        if (i < bytes.size())
            line += {digits[std::uint8_t(bytes[i]) >> 4], digits[std::uint8_t(bytes[i]) & 15], ' '};
        else
            line += "   ";
    }
    return line + " " + characters + "\r\n";
}

// The dump list's character column is the view's, as UTF-8: a wide
// character covers the blank after it, so the columns stay in line.
TEST(OwnCodeRows, DumpListShowsTheViewsRowsAcrossTheEdge)
{
    TestEditor t(false);
    const std::string bytes = "0123456789ab"s + "日本語" + "cd"; // 日 at 12, 本 at 15 into row 1, 語 at 18
    t.setBytes(bytes);
    const std::string line0 = dumpLine("00000000", bytes.substr(0, 16), "0123456789ab日 本");
    const std::string line1 = dumpLine("00000010", bytes.substr(16), "  語 cd" + std::string(10, ' '));
    const std::string whole = test::writtenText(t.ed.doc, 0, t.ed.doc.length, TextForm::DumpList, CharCodeUtf8, false);
    ASSERT_GE(whole.size(), line0.size() + line1.size());
    EXPECT_EQ(whole.substr(whole.size() - line0.size() - line1.size()), line0 + line1);
    // A run that starts with row 1 carries the same.
    const std::string second = test::writtenText(t.ed.doc, 16, 17, TextForm::DumpList, CharCodeUtf8, false);
    ASSERT_GE(second.size(), line1.size());
    EXPECT_EQ(second.substr(second.size() - line1.size()), line1);

    // EUC-JP: the half-width katakana takes one column, its second cell a blank.
    const std::string euc =
        "\x8E\xB1"
        "\xA4\xA2"
        "x";
    t.setBytes(euc);
    const std::string line = dumpLine("00000000", euc, "ｱ あx" + std::string(12, ' '));
    const std::string text = test::writtenText(t.ed.doc, 0, 5, TextForm::DumpList, CharCodeEucJp, false);
    ASSERT_GE(text.size(), line.size());
    EXPECT_EQ(text.substr(text.size() - line.size()), line);
}

} // namespace
} // namespace kx
