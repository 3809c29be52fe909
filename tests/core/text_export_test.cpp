#include "core/text_export.h"
#include "fakes/test_editor.h"
#include "fakes/xorshift.h"
#include "view/view_state.h"
#include "written_text.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::TestEditor;
using namespace std::string_literals;

TEST(StringText, KeepsTheBytesAndAddsTheTerminator)
{
    const std::uint8_t bytes[] = {0x41, 0x00, 0x42};
    EXPECT_EQ(stringText(bytes, 3).bytes, "A\0B\0"s);
    EXPECT_EQ(clipboardText(stringText(bytes, 3)), "A");
}

TEST(HexSequenceText, PairsSeparatedBySingleSpaces)
{
    const std::uint8_t one[] = {0x0A};
    const std::uint8_t three[] = {0x41, 0x0A, 0xFF};
    EXPECT_EQ(hexSequenceText(one, 1).bytes, "0A\0"s);
    EXPECT_EQ(hexSequenceText(three, 3).bytes, "41 0A FF\0"s);
}

TEST(DumpListText, ListsWholeRowsAsTheViewBuildsThem)
{
    TestEditor t(false);
    std::string doc;
    for (int i = 0; i < 0x28; ++i)
        doc.push_back(char(0x30 + i % 0x40));
    t.setBytes(doc);
    t.ed.doc.path = "/d/x.bin";
    const TextBlock b = dumpListText(t.ed.doc, 0x15, 0x23, CharCodeAscii);
    const std::string want =
        "[/d/x.bin]\r\n"
        "[offset]: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF \r\n" +
        std::string(76, '-') + "\r\n" +
        "00000010: 40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F  @ABCDEFGHIJKLMNO \r\n"
        "00000020: 50 51 52 53 54 55 56 57                          PQRSTUVW         \r\n" +
        "\0"s;
    EXPECT_EQ(b.bytes, want);
    EXPECT_EQ(b.bytes.size(), 78u * 2 + t.ed.doc.path.size() + 161);
    EXPECT_EQ(b.bytes.substr(b.pathOffset, b.pathLength), "/d/x.bin");
}

TEST(DumpListText, ACharacterSplitAcrossRowsShowsInTheOverflowCell)
{
    TestEditor t(false);
    std::string doc(32, 'a');
    doc[15] = char(0x82);
    doc[16] = char(0xA0);
    t.setBytes(doc);
    const TextBlock b = dumpListText(t.ed.doc, 0, 32, CharCodeShiftJis);
    const std::size_t row0 = 4 + 78 + 78; // "[]\r\n", the column line and the separator
    EXPECT_EQ(b.bytes.substr(row0 + 59, 17), "aaaaaaaaaaaaaaa\x82\xA0");
    EXPECT_EQ(b.bytes.substr(row0 + 78 + 59, 17), " aaaaaaaaaaaaaaa ");
    // Only the second row asked for: the carry is found from the row above.
    const TextBlock second = dumpListText(t.ed.doc, 16, 17, CharCodeShiftJis);
    EXPECT_EQ(second.bytes.substr(row0 + 59, 1), " ");
}

TEST(SourceArrayText, LinesOfSixteenAndAnExactSize)
{
    struct Case {
        int n;
        std::string tail;
    } cases[] = {
        {16,
         "\t0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,\r\n};\r\n"},
        {17, "0x0E, 0x0F,\r\n\t0x10,\r\n};\r\n"},
    };
    for (const auto& c : cases) {
        TestEditor t(false);
        std::string doc;
        for (int i = 0; i < 40; ++i)
            doc.push_back(char(i));
        t.setBytes(doc);
        t.ed.doc.path = "/p";
        const TextBlock b = sourceArrayText(t.ed.doc, 0, c.n);
        const std::string text = b.bytes.substr(0, b.bytes.size() - 1);
        EXPECT_EQ(text.substr(text.size() - c.tail.size()), c.tail) << c.n;
        EXPECT_EQ(b.bytes.back(), '\0');
        const std::size_t header = text.find("{\r\n") + 3;
        EXPECT_EQ(b.bytes.size(), header + std::size_t(6 * c.n + 2 * (c.n / 16) + 7 - (c.n % 16 == 0 ? 2 : 0))) << c.n;
    }
}

TEST(SourceArrayText, HeaderNamesTheLastOffsetAndTheCount)
{
    TestEditor t(false);
    t.setBytes(std::string(0x40, 'A'));
    t.ed.doc.path = "/home/ユーザー/a.bin";
    const TextBlock b = sourceArrayText(t.ed.doc, 0x10, 0x2A);
    EXPECT_EQ(b.bytes.substr(0, b.bytes.find('{') + 3),
              "/* [/home/ユーザー/a.bin] 00000010-00000029 */\r\nunsigned char aData[0x1A] = {\r\n");
    // The path keeps its native encoding on the clipboard.
    EXPECT_EQ(clipboardText(b).substr(0, 29), "/* [/home/ユーザー/a.bin]");
}

// A lead byte that begins no character is shown alone, and so is the cell
// after it: nothing is swallowed and every cell keeps its column.
TEST(ClipboardText, ALoneLeadByteTakesOnlyItsOwnCell)
{
    const std::uint8_t bytes[] = {0x82, 0x20, 0x78};
    EXPECT_EQ(clipboardText(stringText(bytes, 3)), ". x");
    const std::uint8_t pairs[] = {0x82, 0xA0, 0x85, 0x40, 0x41, 0x82};
    // 85 40 has no character: each cell alone; a lead byte at the end is alone.
    EXPECT_EQ(clipboardText(stringText(pairs, 6)), "あ.@A.");

    // A lead byte in cell 15 of the last row, and one whose next byte is a
    // control byte (shown as a space in the overflow cell).
    for (const std::string& doc : {"0123456789abcde\x82"s, "0123456789abcde\x82\x0A"s}) {
        TestEditor t(false);
        t.setBytes(doc);
        const std::string text = clipboardText(dumpListText(t.ed.doc, 0, 16, CharCodeShiftJis));
        const std::string row = text.substr(text.rfind("00000000:"));
        EXPECT_EQ(row.substr(59), "0123456789abcde. \r\n");
    }
}

// The text written for the clipboard is, byte for byte and at the length
// announced, the specified block converted, for every form and mode.
TEST(ClipboardText, WrittenInOnePassAsTheBlockConverts)
{
    test::Xorshift next(0x2545F4914F6CDD1Dull);
    TestEditor t(false);
    std::string doc(3000, '\0');
    const char kana[] = "\x83\x41\x82\xA0\x88\x9F\xB1\x81\x40 a\x0A\x7F\x85\x40\xFD\x82";
    for (char& c : doc)
        c = next() % 3 ? kana[next() % (sizeof kana - 1)] : char(next());
    t.setBytes(doc);
    t.ed.doc.path = "/tmp/ファイル.bin";
    for (int round = 0; round < 60; ++round) {
        const std::int32_t s = std::int32_t(next() % 2990), e = s + 1 + std::int32_t(next() % std::uint64_t(3000 - s));
        for (std::int32_t mode : {CharCodeAscii, CharCodeShiftJis, CharCodeUnicode}) {
            const struct {
                TextForm form;
                TextBlock block;
            } forms[] = {
                {TextForm::String, stringText(t.ed.doc.bytes() + s, e - s)},
                {TextForm::HexSequence, hexSequenceText(t.ed.doc.bytes() + s, e - s)},
                {TextForm::DumpList, dumpListText(t.ed.doc, s, e, mode)},
                {TextForm::SourceArray, sourceArrayText(t.ed.doc, s, e)},
            };
            for (const auto& f : forms) {
                SCOPED_TRACE(std::to_string(s) + "-" + std::to_string(e) + " mode " + std::to_string(mode) + " form " +
                             std::to_string(int(f.form)));
                const std::string text = test::writtenText(t.ed.doc, s, e, f.form, mode,
                                                           f.form != TextForm::DumpList || mode == CharCodeAscii);
                EXPECT_TRUE(text == clipboardText(f.block));
                if (f.form == TextForm::HexSequence || f.form == TextForm::SourceArray) {
                    EXPECT_TRUE(text == f.block.bytes.substr(0, f.block.bytes.size() - 1)); // ASCII as it is
                }
            }
        }
    }
}

// A selection large enough to be written in several parts at once gives
// the same text as the block converted, whether characters run across the
// parts' rows or every row's carry depends on the one before it.
TEST(ClipboardText, ALargeDumpListIsTheBlockConverted)
{
    test::Xorshift next(0x9E3779B97F4A7C15ull);
    const char kana[] = "\x83\x41\x82\xA0\x88\x9F\xB1\x81\x40 a\x0A\x7F\x85\x40\xFD\x82\x81\x81";
    std::string mixedBytes((std::size_t(9) << 20) + 5, '\0');
    for (char& c : mixedBytes)
        c = next() % 4 ? kana[next() % (sizeof kana - 1)] : char(next());
    const std::string& mixed = mixedBytes;
    // All lead bytes: no row's carry is settled, so no split can be made.
    const std::string leads((std::size_t(9) << 20) + 3, '\x81');
    for (const std::string* bytes : {&mixed, &leads}) {
        TestEditor t(false);
        t.setBytes(*bytes);
        t.ed.doc.path = "/tmp/大きい.bin";
        const std::int32_t s = 21, e = t.ed.doc.length - 2;
        for (std::int32_t mode : {CharCodeAscii, CharCodeShiftJis}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + (bytes == &leads ? " leads" : " mixed"));
            const std::string text = test::writtenText(t.ed.doc, s, e, TextForm::DumpList, mode, false);
            EXPECT_TRUE(text == clipboardText(dumpListText(t.ed.doc, s, e, mode)));
        }
    }
}

} // namespace
} // namespace kx
