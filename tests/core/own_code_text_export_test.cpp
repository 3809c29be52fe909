// Copying as text in UTF-8 and EUC-JP: the string form read in the code,
// and dump lists whose character column keeps the view's columns.

#include "core/text_export.h"
#include "fakes/test_editor.h"
#include "platform/east_asian_width.h"
#include "platform/utf8_char.h"

#include <gtest/gtest.h>

#include <random>

namespace kx {
namespace {

using namespace std::string_literals;
using test::TestEditor;

std::string written(const Document& doc, std::int32_t s, std::int32_t e, TextForm form, std::int32_t mode, bool exact)
{
    const std::size_t capacity = clipboardTextCapacity(doc, s, e, form, mode);
    std::string text(capacity + 1, '\x55');
    const std::size_t length = writeClipboardText(text.data(), doc, s, e, form, mode);
    EXPECT_EQ(text.back(), '\x55'); // nothing past the room
    EXPECT_LE(length, capacity);
    if (exact) {
        EXPECT_EQ(length, capacity);
    }
    text.resize(std::min(length, capacity));
    return text;
}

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
        EXPECT_EQ(written(t.ed.doc, 0, t.ed.doc.length, TextForm::String, c.mode, true), c.text) << c.text;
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

// Whatever the bytes, each dump line's character column takes the 17
// columns of the view's character cells, and the text written in one pass
// is the block's.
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
            const std::string text = written(t.ed.doc, s, e, TextForm::DumpList, mode, false);
            EXPECT_TRUE(text == clipboardText(dumpListText(t.ed.doc, s, e, mode)));
            std::size_t at = text.find("\r\n", text.find("\r\n", text.find("\r\n") + 2) + 2) + 2;
            int lines = 0;
            for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2, ++lines) {
                const std::string line = text.substr(at, end - at);
                ASSERT_GE(line.size(), 59u);
                EXPECT_EQ(columns(line.substr(59)), 17) << line;
            }
            EXPECT_EQ(lines, (e - 1) / 16 - s / 16 + 1);
        }
    }
}

} // namespace
} // namespace kx
