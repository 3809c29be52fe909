// Copying as text in UTF-8 and EUC-JP: the string form read in the code,
// and dump lists whose character column keeps the view's columns.

#include "core/text_export.h"
#include "fakes/test_editor.h"
#include "platform/east_asian_width.h"
#include "platform/utf8_char.h"
#include "written_text.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kx {
namespace {

using namespace std::string_literals;
using test::TestEditor;
using test::writtenText;

TEST(OwnCodeTextExport, TheStringFormIsReadInTheCode)
{
    const struct {
        std::int32_t mode;
        std::string bytes;
        std::string text;
    } cases[] = {
        {CharCodeUtf8,
         "日本\x80"
         "a\r\n",
         "日本.a\r\n"},
        {CharCodeUtf8, "x\xE6\x97", "x.."}, // a character cut by the selection's end
        {CharCodeUtf8,
         "\xC0\xAF"
         "\xED\xA0\x80",
         "....."}, // overlong, surrogate
        {CharCodeUtf8,
         "😀\x00"
         "b"s,
         "😀"}, // ends before the 0
        {CharCodeEucJp, "\xA4\xA2\x8E\xB1\xFF\x8F\xB0\xA1", "あｱ.丂"},
        {CharCodeEucJp,
         "\xA9\xA1"
         "\xA4",
         "..."}, // a pair without a character, a lone pair byte
        {CharCodeEucJp,
         "\x8E"
         "A",
         ".A"},
    };
    for (const auto& c : cases) {
        TestEditor t(false);
        t.setBytes(c.bytes);
        EXPECT_EQ(writtenText(t.ed.doc, 0, t.ed.doc.length, TextForm::String, c.mode, true), c.text) << c.text;
    }
}

// Columns a text takes in a fixed-pitch font.
int columns(const std::string& utf8)
{
    int n = 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        const utf8::Decoded d = utf8::decode(p + i, utf8.size() - i);
        EXPECT_GT(d.length, 0) << "not UTF-8 at " << i;
        if (d.length == 0)
            return -1;
        n += isWideCharacter(d.ch) ? 2 : 1;
        i += std::size_t(d.length);
    }
    return n;
}

// The lines of a text, each without its CR LF; a last piece without one is
// a line too.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    if (at < text.size())
        lines.push_back(text.substr(at));
    return lines;
}

// Whatever the bytes, each dump line's character column takes the 17
// columns of the view's character cells, and the head, offsets and
// hexadecimal cells are those of the ASCII form of the same range.
TEST(OwnCodeTextExport, DumpLinesKeepTheViewsColumns)
{
    const std::vector<std::string> pieces = {"a",        " ",        "\x01",         "é",       "日",
                                             "😀",        "ｱ",        "\xE6\x97",     "\x80",    "\xFF",
                                             "\xA4\xA2", "\x8E\xB1", "\x8F\xB0\xA1", "\xA9\xA1"};
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        std::string doc;
        while (doc.size() < 400)
            doc += pieces[rng() % pieces.size()];
        TestEditor t(false);
        t.setBytes(doc);
        t.ed.doc.path = "/tmp/ファイル.txt";
        const std::int32_t s = std::int32_t(rng() % 300), e = s + 1 + std::int32_t(rng() % 99);
        for (std::int32_t mode : {CharCodeUtf8, CharCodeEucJp}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " from " + std::to_string(s));
            const std::string text = writtenText(t.ed.doc, s, e, TextForm::DumpList, mode, false);
            ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
            const std::vector<std::string> lines = linesOf(text);
            const std::vector<std::string> ascii =
                linesOf(writtenText(t.ed.doc, s, e, TextForm::DumpList, CharCodeAscii, true));
            ASSERT_EQ(lines.size(), ascii.size());
            ASSERT_GE(lines.size(), 3u);
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_EQ(lines[i], ascii[i]); // path, columns, separator
            for (std::size_t i = 3; i < lines.size(); ++i) {
                const std::string& line = lines[i];
                ASSERT_GE(line.size(), 59u);
                EXPECT_EQ(line.substr(0, 59), ascii[i].substr(0, 59));
                EXPECT_EQ(columns(line.substr(59)), 17) << line;
            }
            EXPECT_EQ(int(lines.size()) - 3, (e - 1) / 16 - s / 16 + 1);
        }
    }
}

} // namespace
} // namespace kx
