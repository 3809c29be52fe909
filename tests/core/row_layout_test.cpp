#include "core/row_layout.h"
#include "fakes/test_editor.h"
#include "view/view_painter.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::TestEditor;

std::string text(const RowText& r) { return std::string(r.cells.begin(), r.cells.end()); }

// Builds consecutive rows from `first` as a painter would.
std::vector<RowText> rows(const Document& doc, int mode, int first, int count, std::vector<TrailMap>* trails = nullptr)
{
    // True when the first row begins with the second half of a character from the row before.
    // `buildRow` updates it for the next row, so it is asked for only once.
    bool continued = startCarry(doc, first * 16, mode);
    std::vector<RowText> out;
    TrailMap trail{};
    for (int k = 0; k < count; ++k) {
        RowText r;
        buildRow(doc, (first + k) * 16, continued, mode, r, trail);
        out.push_back(r);
        if (trails)
            trails->push_back(trail);
    }
    return out;
}

// A space, 8 address digits and 2 spaces take cells 0 to 10, the hexadecimal bytes 11 to 57, and 2
// more spaces lead to cell 60. Cell 76, where a split character overflows, is not included.
std::string chars(const RowText& r) { return text(r).substr(60, 16); }

TEST(RowLayout, HeaderCarriesTheCaretAddress)
{
    TestEditor t(false);
    t.setBytes(std::string(100, 'a'));
    // Offset 100 is the document's end, one past the last byte, and the caret may stand there; 100
    // is 0x64.
    t.ed.view.setCaretOffset(100);
    EXPECT_EQ(text(headerText(caretAddressText(t.ed))),
              " 00000064  +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF  ");
}

TEST(RowLayout, CaretAddressInMemoryFormUsesTheSectionMap)
{
    TestEditor t(false);
    t.setBytes(std::string(0x700, '\0'));
    t.ed.doc.sectionMap.sectionCount = 1;
    // Offset 0x410 lies 0x10 past the section's start at 0x400, so its address is 0x10000 + 0x10.
    // Offset 0x10 comes before the section and shows question marks, though the kind is still a
    // memory address.
    t.ed.doc.sectionMap.entries[0] = {0x400, 0x10000, 0x200};
    t.ed.flags.set(status::ShowMemoryAddress, true);
    t.ed.view.setCaretOffset(0x410);
    CaretAddress a = caretAddressText(t.ed);
    EXPECT_EQ(std::string(a.text.begin(), a.text.end()), "00010010");
    EXPECT_EQ(a.kind, AddressKind::MemoryAddress);
    t.ed.view.setCaretOffset(0x10);
    a = caretAddressText(t.ed);
    EXPECT_EQ(std::string(a.text.begin(), a.text.end()), "????????");
    EXPECT_EQ(a.kind, AddressKind::MemoryAddress);

    t.ed.flags.set(status::ShowMemoryAddress, false);
    a = caretAddressText(t.ed);
    EXPECT_EQ(std::string(a.text.begin(), a.text.end()), "00000010");
    EXPECT_EQ(a.kind, AddressKind::FileOffset);
}

// A row shows its address when its start is not past the document's length. With 16 bytes, row 1
// starts exactly at the end and has an address but no bytes; with 17, row 2 starts at 32 and is
// wholly blank.
TEST(RowLayout, EndAndBlankRows)
{
    TestEditor empty(false);
    auto r = rows(empty.ed.doc, CharCodeShiftJis, 0, 2);
    EXPECT_EQ(text(r[0]), " 00000000" + std::string(69, ' '));
    EXPECT_EQ(text(r[1]), std::string(78, ' '));

    TestEditor sixteen(false);
    sixteen.setBytes("0123456789abcdef");
    r = rows(sixteen.ed.doc, CharCodeAscii, 0, 2);
    EXPECT_EQ(text(r[0]), " 00000000  30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66  0123456789abcdef  ");
    EXPECT_EQ(text(r[1]), " 00000010" + std::string(69, ' '));

    TestEditor seventeen(false);
    seventeen.setBytes("0123456789abcdefZ");
    r = rows(seventeen.ed.doc, CharCodeAscii, 0, 3);
    EXPECT_EQ(text(r[1]), " 00000010  5A" + std::string(47, ' ') + "Z" + std::string(17, ' '));
    EXPECT_EQ(text(r[2]), std::string(78, ' '));
}

TEST(RowLayout, ControlAndHighBytesByMode)
{
    // 0x1F and 0x7F become dots in both modes. 0x80 and 0xFF are dots in ASCII but are kept as
    // they are in Shift-JIS.
    TestEditor t(false);
    t.setBytes(std::vector<std::uint8_t>{0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xFF});
    EXPECT_EQ(chars(rows(t.ed.doc, CharCodeAscii, 0, 1)[0]), ". ~..." + std::string(10, ' '));
    EXPECT_EQ(chars(rows(t.ed.doc, CharCodeShiftJis, 0, 1)[0]), std::string(". ~.\x80\xFF", 6) + std::string(10, ' '));
}

TEST(RowLayout, ShiftJisCharacterOverflowsIntoColumn76AndContinues)
{
    TestEditor t(false);
    std::string b(32, 'a');
    // Bytes 15 and 16 form one character across the row boundary. Row 0 shows both halves, the
    // second in cell 76, and row 1 leaves its first character cell blank, while its hexadecimal
    // column still shows A0.
    b[15] = '\x82';
    b[16] = '\xA0';
    t.setBytes(b);
    std::vector<TrailMap> trails;
    auto r = rows(t.ed.doc, CharCodeShiftJis, 0, 2, &trails);
    EXPECT_EQ(std::uint8_t(r[0].cells[75]), 0x82);
    EXPECT_EQ(std::uint8_t(r[0].cells[76]), 0xA0);
    EXPECT_EQ(trails[0], TrailMap{}); // the overflowing character sets no flag
    EXPECT_EQ(r[1].cells[60], ' ');
    EXPECT_EQ(text(r[1]).substr(11, 2), "A0");

    // Starting a run at row 1 finds the same carry.
    EXPECT_TRUE(startCarry(t.ed.doc, 16, CharCodeShiftJis));
    EXPECT_EQ(rows(t.ed.doc, CharCodeShiftJis, 1, 1)[0].cells[60], ' ');
    // ASCII has no two-byte characters, so the same bytes carry nothing over.
    EXPECT_FALSE(startCarry(t.ed.doc, 16, CharCodeAscii));
}

TEST(RowLayout, ShiftJisLeadAtCell14PairsWithCell15AndNothingOverflows)
{
    TestEditor t(false);
    std::string b(32, 'a');
    // Looking at byte 15 alone would take 0x9F for a lead and wrongly carry into row 1. The
    // pairing has to be followed from an earlier byte.
    b[14] = '\x88';
    b[15] = '\x9F'; // in the lead range, but the second half here
    t.setBytes(b);
    std::vector<TrailMap> trails;
    auto r = rows(t.ed.doc, CharCodeShiftJis, 0, 2, &trails);
    EXPECT_EQ(r[0].cells[76], ' ');
    EXPECT_EQ(trails[0][15], 1);
    EXPECT_EQ(trails[0][14], 0);
    EXPECT_EQ(r[1].cells[60], 'a');
}

TEST(RowLayout, ShiftJisLeadAtTheDocumentsLastByteDoesNotOverflow)
{
    TestEditor t(false);
    std::string b(16, 'a');
    // A lead byte with nothing after it has no second half to show, so cell 76 stays blank.
    b[15] = '\x82';
    t.setBytes(b);
    auto r = rows(t.ed.doc, CharCodeShiftJis, 0, 1);
    EXPECT_EQ(r[0].cells[76], ' ');

    b += '\xA0'; // now a byte follows: the last row's lead overflows
    t.setBytes(b);
    r = rows(t.ed.doc, CharCodeShiftJis, 0, 1);
    EXPECT_EQ(std::uint8_t(r[0].cells[76]), 0xA0);
}

TEST(RowLayout, ShiftJisTrailMapFlagsSecondHalves)
{
    TestEditor t(false);
    // The literal is split because a hexadecimal escape would otherwise take in the letters after
    // it. The pairs start at 0 and 3, so their second halves are at 1 and 4.
    t.setBytes(
        std::string("\x82\xA0"
                    "a"
                    "\x88\x9F"
                    "bb",
                    7));
    std::vector<TrailMap> trails;
    rows(t.ed.doc, CharCodeShiftJis, 0, 1, &trails);
    TrailMap want{};
    want[1] = 1;
    want[4] = 1;
    EXPECT_EQ(trails[0], want);
}

TEST(RowLayout, UnicodeColumnShowsEightCharactersOfTwoCells)
{
    TestEditor t(false);
    t.setBytes(std::string("A\0B\0", 4));
    std::vector<TrailMap> trails;
    auto r = rows(t.ed.doc, CharCodeUnicode, 0, 1, &trails);
    EXPECT_EQ(chars(r[0]), "A B " + std::string(12, ' '));
    // Every odd cell is flagged, even though the document fills only the first four.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(trails[0][std::size_t(i)], i & 1);

    // 15 bytes: the eighth unit is the 15th byte with a 0 high byte.
    std::string odd;
    for (int i = 0; i < 7; ++i)
        odd += std::string("x\0", 2);
    odd += 'Q';
    t.setBytes(odd);
    EXPECT_EQ(chars(rows(t.ed.doc, CharCodeUnicode, 0, 1)[0]), "x x x x x x x Q ");

    // A Japanese character in two cells; a zero unit and an unmappable one as dots.
    t.setBytes(std::string("\x42\x30\0\0\x00\xD8", 6)); // U+3042, 0, a lone surrogate
    EXPECT_EQ(chars(rows(t.ed.doc, CharCodeUnicode, 0, 1)[0]), std::string("\x82\xA0. . ", 6) + std::string(10, ' '));
}

TEST(RowLayout, UnicodeEndRowHasEmptyCells)
{
    // A missing unit is not treated as a zero unit: the end row has blanks where zeros would show
    // dots.
    TestEditor t(false);
    t.setBytes(std::string(16, 'a'));
    auto r = rows(t.ed.doc, CharCodeUnicode, 0, 2);
    EXPECT_EQ(text(r[1]), " 00000010" + std::string(69, ' '));
}

} // namespace
} // namespace kx
