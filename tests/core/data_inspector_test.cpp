// Every value the data inspector reads, in both byte orders and at the
// document's end, what typed values stand for, and the character at an
// offset in each character code.

#include "core/data_inspector.h"

#include "core/char_code_mode.h"
#include "core/document.h"
#include "fakes/document_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace kx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using F = InspectorField;

// Local dates are read in a zone the test names.
class InZone {
public:
    // The zone is changed for the whole process, so a test holds one of these objects for as long
    // as it reads or writes dates. The tzset call makes the C library take up the new TZ before
    // the first conversion.
    explicit InZone(const char* zone)
    {
        // The old value is copied into a string first, because the pointer getenv returns may no
        // longer hold it once setenv has run.
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Restoring here rather than at the end of a test keeps the zone from leaking into later
    // tests, even when a test returns early.
    ~InZone()
    {
        // An unset TZ is put back by unsetting it. An empty TZ would not do, since the C library
        // reads that differently from having none.
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at all, which is distinct from holding an empty string.
    std::optional<std::string> saved_;
};

// Each case is read twice: once with all its bytes, and once with the available count one below
// the field's width, where the text must be "-".
TEST(InspectorValues, EveryFieldInBothByteOrders)
{
    InZone utc("UTC");
    struct Case {
        F field;
        bool bigEndian;
        Bytes bytes;
        const char* text;
    };
    // The integer cases sit on sign and range edges: FE FF little-endian is 0xFFFE, so -2 as
    // Int16. UnixTime32 is signed, so four FF bytes are -1, the second before 1970. FileTime
    // counts 100 ns ticks from 1601, so a 1 shows in the seventh decimal. A UnixTime64 too large
    // for a date gives a fixed text instead of a wrapped year.
    const Case cases[] = {
        {F::Binary, false, {0xA5, 0x00}, "10100101"},
        {F::Binary, true, {0x01, 0xFF}, "00000001"},
        {F::Int8, false, {0x80}, "-128"},
        {F::Int8, true, {0x7F}, "127"},
        {F::Uint8, false, {0x80}, "128"},
        {F::Uint8, true, {0xFF}, "255"},
        {F::Int16, false, {0xFE, 0xFF}, "-2"},
        {F::Int16, true, {0xFF, 0xFE}, "-2"},
        {F::Uint16, false, {0x34, 0x12}, "4660"},
        {F::Uint16, true, {0x12, 0x34}, "4660"},
        {F::Int32, false, {0x00, 0x00, 0x00, 0x80}, "-2147483648"},
        {F::Int32, true, {0xFF, 0xFF, 0xFF, 0xFE}, "-2"},
        {F::Uint32, false, {0x78, 0x56, 0x34, 0x12}, "305419896"},
        {F::Uint32, true, {0x12, 0x34, 0x56, 0x78}, "305419896"},
        {F::Int64, false, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, "9223372036854775807"},
        {F::Int64, true, {0x80, 0, 0, 0, 0, 0, 0, 0}, "-9223372036854775808"},
        {F::Uint64, false, {0x01, 0, 0, 0, 0, 0, 0, 0x80}, "9223372036854775809"},
        {F::Uint64, true, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, "18446744073709551614"},
        {F::Float32, false, {0x00, 0x00, 0xC0, 0x3F}, "1.5"},
        {F::Float32, true, {0xC0, 0x49, 0x0F, 0xDB}, "-3.1415927"},
        {F::Float64, false, {0, 0, 0, 0, 0, 0, 0xF0, 0x7F}, "inf"},
        {F::Float64, true, {0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}, "0.1"},
        {F::UnixTime32, false, {0xFF, 0xFF, 0xFF, 0xFF}, "1969/12/31 23:59:59"},
        {F::UnixTime32, true, {0x7F, 0xFF, 0xFF, 0xFF}, "2038/01/19 03:14:07"},
        {F::UnixTime64, false, {0x00, 0xE1, 0xF5, 0x05, 0, 0, 0, 0}, "1973/03/03 09:46:40"},
        {F::UnixTime64, true, {0, 0, 0, 0, 0x65, 0x53, 0xF1, 0x00}, "2023/11/14 22:13:20"},
        {F::UnixTime64, true, {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "範囲外"},
        {F::FileTime, false, {0x00, 0x80, 0x3E, 0xD5, 0xDE, 0xB1, 0x9D, 0x01}, "1970/01/01 00:00:00.0000000"},
        {F::FileTime, true, {0, 0, 0, 0, 0, 0, 0, 0x01}, "1601/01/01 00:00:00.0000001"},
    };
    for (const Case& c : cases) {
        // The count passed may exceed the width: the Binary cases hold two bytes, and only the
        // first may reach the text.
        EXPECT_EQ(fieldText(c.field, c.bytes.data(), std::int64_t(c.bytes.size()), c.bigEndian), c.text)
            << fieldName(c.field) << (c.bigEndian ? " BE" : " LE");
        // One byte short of the value, as at the document's end.
        const std::int64_t short_ = fieldWidth(c.field) - 1;
        // The pointer still leads to the full value, so only the count can tell the reader to
        // stop. For a one-byte field the count is 0, the same as standing at the very end.
        EXPECT_EQ(fieldText(c.field, c.bytes.data(), short_, c.bigEndian), "-") << fieldName(c.field);
    }
}

TEST(InspectorValues, DatesAreLocal)
{
    // POSIX zone strings count hours west of Greenwich as positive, so "JST-9" is nine hours ahead
    // of UTC.
    InZone tokyo("JST-9");
    const Bytes zero(8, 0);
    // Second 0 is midnight UTC and therefore 09:00 here. Eight bytes are on offer, but the field
    // takes four.
    EXPECT_EQ(fieldText(F::UnixTime32, zero.data(), 8, false), "1970/01/01 09:00:00");
    // Typing must undo the same shift: 09:00:01 local is one second after the epoch, hence 01 00
    // 00 00.
    EXPECT_EQ(fieldBytes(F::UnixTime32, "1970/01/01 09:00:01", false), (Bytes{1, 0, 0, 0}));
}

// Typed text either gives exactly the field's bytes in the chosen order or is refused as a whole.
// Nothing is clamped, wrapped or cut to fit.
TEST(InspectorValues, TypedValuesStandForTheirBytes)
{
    InZone utc("UTC");
    struct Case {
        F field;
        const char* text;
        bool bigEndian;
        // nullopt means the text is refused. It is compared like any other result, so a refused
        // text that yields bytes fails the test.
        std::optional<Bytes> bytes;
    };
    // Unsigned hex gives the bit pattern: Int8 takes 0x80 as byte 80 though decimal 128 is
    // refused, while -0x80 is a true negative and -0x81 is too low. For Float32, 0x3FC00000 is the
    // bits of 1.5, not a large number. Dates must exist as typed, so February 30 does not roll
    // into March. A FileTime fraction of .1 is 1,000,000 ticks, 0x0F4240, and an eighth decimal is
    // finer than a tick.
    const Case cases[] = {
        {F::Uint8, "255", false, Bytes{0xFF}},
        {F::Uint8, " 7 ", false, Bytes{0x07}},
        {F::Uint8, "0xff", false, Bytes{0xFF}},
        {F::Uint8, "256", false, std::nullopt},
        {F::Uint8, "-1", false, std::nullopt},
        {F::Uint8, "0x100", false, std::nullopt},
        {F::Uint8, "abc", false, std::nullopt},
        {F::Uint8, "", false, std::nullopt},
        {F::Uint8, "1.5", false, std::nullopt},
        {F::Int8, "-128", false, Bytes{0x80}},
        {F::Int8, "-129", false, std::nullopt},
        {F::Int8, "127", false, Bytes{0x7F}},
        {F::Int8, "128", false, std::nullopt},
        {F::Int8, "0x80", false, Bytes{0x80}},
        {F::Int8, "-0x80", false, Bytes{0x80}},
        {F::Int8, "-0x81", false, std::nullopt},
        {F::Int16, "-2", false, Bytes{0xFE, 0xFF}},
        {F::Int16, "-2", true, Bytes{0xFF, 0xFE}},
        {F::Uint32, "305419896", true, Bytes{0x12, 0x34, 0x56, 0x78}},
        {F::Uint32, "0x12345678", false, Bytes{0x78, 0x56, 0x34, 0x12}},
        {F::Int64, "-9223372036854775808", false, Bytes{0, 0, 0, 0, 0, 0, 0, 0x80}},
        {F::Int64, "9223372036854775808", false, std::nullopt},
        {F::Uint64, "18446744073709551615", true, Bytes(8, 0xFF)},
        {F::Uint64, "18446744073709551616", true, std::nullopt},
        {F::Binary, "10100101", false, Bytes{0xA5}},
        {F::Binary, "0b1", false, Bytes{0x01}},
        {F::Binary, "0xA5", false, Bytes{0xA5}},
        {F::Binary, "102", false, std::nullopt},
        {F::Binary, "111111111", false, std::nullopt},
        {F::Float32, "1.5", false, Bytes{0x00, 0x00, 0xC0, 0x3F}},
        {F::Float32, "0x3FC00000", true, Bytes{0x3F, 0xC0, 0x00, 0x00}},
        {F::Float32, "-inf", false, Bytes{0x00, 0x00, 0x80, 0xFF}},
        {F::Float32, "1e39", false, std::nullopt},
        {F::Float32, "1.5x", false, std::nullopt},
        {F::Float64, "0.1", true, Bytes{0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}},
        {F::UnixTime32, "2038/01/19 03:14:07", false, Bytes{0xFF, 0xFF, 0xFF, 0x7F}},
        {F::UnixTime32, "2038/01/19 03:14:08", false, std::nullopt},
        {F::UnixTime32, "2024/02/30 00:00:00", false, std::nullopt},
        {F::UnixTime32, "2024/01/01 24:00:00", false, std::nullopt},
        {F::UnixTime32, "2024/01/01 00:00:00.5", false, std::nullopt},
        {F::UnixTime32, "1700000000", false, std::nullopt},
        {F::UnixTime64, "2023/11/14 22:13:20", true, Bytes{0, 0, 0, 0, 0x65, 0x53, 0xF1, 0x00}},
        {F::FileTime, "1601/01/01 00:00:00.0000001", false, Bytes{1, 0, 0, 0, 0, 0, 0, 0}},
        {F::FileTime, "1601/01/01 00:00:00.1", false, Bytes{0x40, 0x42, 0x0F, 0, 0, 0, 0, 0}},
        {F::FileTime, "1600/12/31 23:59:59", false, std::nullopt},
        {F::FileTime, "1970/01/01 00:00:00.12345678", false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldBytes(c.field, c.text, c.bigEndian), c.bytes)
            << fieldName(c.field) << " '" << c.text << "'" << (c.bigEndian ? " BE" : " LE");
}

// Reading and typing must be inverses, so that entering a shown text again unchanged leaves the
// document's bytes as they were. For floats this demands enough digits to find the same bits
// again.
TEST(InspectorValues, EveryShownValueTypesBackToItsBytes)
{
    // UTC has no clock changes. In a zone that sets clocks back, one local time can name two
    // instants, and its text could not tell which bytes it came from.
    InZone utc("UTC");
    const Bytes patterns[] = {
        {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0},
        {0xFF, 0x00, 0x7F, 0x80, 0x01, 0xFE, 0x40, 0x3F},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x00, 0x10, 0xA5, 0xD4, 0xE8, 0x00, 0x00, 0x00}, // a FILETIME of our time
    };
    for (const Bytes& b : patterns)
        for (bool big : {false, true})
            for (int i = 0; i < kInspectorFieldCount; ++i) {
                // Walking the enum by index brings a newly added field into this check without a
                // new case, as long as the values run from 0 without gaps.
                const F f = F(i);
                const int w = fieldWidth(f);
                // A field of width 0 has no fixed run of bytes to compare with.
                if (w == 0)
                    continue;
                const std::string text = fieldText(f, b.data(), 8, big);
                // These texts stand for many bit patterns at once, so no single set of bytes can
                // be expected back from them.
                if (text == "範囲外" || text.find("nan") != std::string::npos)
                    continue;
                // The expected bytes are the first w in document order for both byte orders: the
                // same flag goes into reading and typing, so the swap cancels out.
                EXPECT_EQ(fieldBytes(f, text, big), Bytes(b.begin(), b.begin() + w))
                    << fieldName(f) << " " << text << (big ? " BE" : " LE");
            }
}

// The offset may lie on any byte of a character, so the lookup has to find where that character
// begins, even on the row before. Each code is also tried where the document ends early.
TEST(InspectorCharacter, TheCharacterThatHoldsTheOffsetInEachCode)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::int32_t offset;
        std::int32_t mode;
        std::int32_t start;
        const char* text;
        const char* codePoint;
    };
    // Fifteen letters fill cells 0 to 14, so the pair's first byte is the last cell of row 0 and
    // its second, at offset 16, opens row 1.
    Bytes acrossRows(15, 'A');
    acrossRows.push_back(0x82);
    acrossRows.push_back(0xA0);
    // Here the three bytes lie at 15, 16 and 17, so offset 17 has to go back two bytes, over the
    // row's edge.
    Bytes utf8AcrossRows(15, 'A');
    for (std::uint8_t b : {0xE3, 0x81, 0x82})
        utf8AcrossRows.push_back(b);
    // EUC-JP pair bytes from cell 14: the view pairs them inside row 0, so
    // row 1 begins a character of its own; from cell 15 the pair reaches
    // into row 1.
    Bytes eucPairEndsRow(14, 'A');
    // The pairs are 14 with 15 and 16 with 17. Pairing 15 with 16 instead would also give valid
    // EUC-JP, so the bytes alone do not settle it.
    for (std::uint8_t b : {0xA4, 0xA4, 0xA4, 0xA2})
        eucPairEndsRow.push_back(b);
    // With one more letter in front, the pair takes 15 and 16, and offset 16 now belongs to a
    // character that starts at 15.
    Bytes eucAcrossRows(15, 'A');
    for (std::uint8_t b : {0xA4, 0xA2})
        eucAcrossRows.push_back(b);
    // Two outcomes must stay apart: "-" when the document ends before the character does, and "なし"
    // when the bytes already rule one out. E3 81 could still go on, but E3 41 cannot. UTF-16 is
    // little-endian: 3D D8 00 DE is D83D DE00, which is U+1F600, and offset 3 in its low half
    // leads back to 0.
    const Case cases[] = {
        {"ASCII letter", {0x41}, 0, CharCodeAscii, 0, "A", "U+0041"},
        {"ASCII control", {0x0A}, 0, CharCodeAscii, 0, ".", "U+000A"},
        {"no ASCII", {0x82}, 0, CharCodeAscii, 0, ".", "なし"},
        {"Shift-JIS first byte", {0x82, 0xA0, 0x41}, 0, CharCodeShiftJis, 0, "あ", "U+3042"},
        {"Shift-JIS second byte", {0x82, 0xA0, 0x41}, 1, CharCodeShiftJis, 0, "あ", "U+3042"},
        {"Shift-JIS after a pair", {0x82, 0xA0, 0x41}, 2, CharCodeShiftJis, 2, "A", "U+0041"},
        {"half-width katakana", {0xB1}, 0, CharCodeShiftJis, 0, "ｱ", "U+FF71"},
        {"lead byte at the end", {0x41, 0x82}, 1, CharCodeShiftJis, 1, "-", "-"},
        {"begun on the row before", acrossRows, 16, CharCodeShiftJis, 15, "あ", "U+3042"},
        {"UTF-16 unit", {0x42, 0x30}, 1, CharCodeUnicode, 0, "あ", "U+3042"},
        {"surrogate pair", {0x3D, 0xD8, 0x00, 0xDE}, 3, CharCodeUnicode, 0, "😀", "U+1F600"},
        {"lone low surrogate", {0x00, 0xDC}, 0, CharCodeUnicode, 0, ".", "なし"},
        {"half a unit at the end", {0x41, 0x00, 0x42}, 2, CharCodeUnicode, 2, "-", "-"},
        {"at the end", {0x41}, 1, CharCodeShiftJis, 1, "-", "-"},
        {"UTF-8 first byte", {0xE3, 0x81, 0x82}, 0, CharCodeUtf8, 0, "あ", "U+3042"},
        {"UTF-8 last byte", {0xE3, 0x81, 0x82}, 2, CharCodeUtf8, 0, "あ", "U+3042"},
        {"UTF-8 four bytes", {0x41, 0xF0, 0x9F, 0x98, 0x80}, 3, CharCodeUtf8, 1, "😀", "U+1F600"},
        {"UTF-8 begun on the row before", utf8AcrossRows, 17, CharCodeUtf8, 15, "あ", "U+3042"},
        {"UTF-8 cut by the end", {0xE3, 0x81}, 0, CharCodeUtf8, 0, "-", "-"},
        {"UTF-8 stray continuation", {0x81, 0x41}, 0, CharCodeUtf8, 0, ".", "なし"},
        // Broken by a byte before the end: no character, though it asks more.
        {"UTF-8 broken at the end", {0xE3, 0x41}, 0, CharCodeUtf8, 0, ".", "なし"},
        {"UTF-8 second byte out of range at the end", {0xE0, 0x80}, 0, CharCodeUtf8, 0, ".", "なし"},
        {"EUC-JP pair", {0x41, 0xA4, 0xA2}, 2, CharCodeEucJp, 1, "あ", "U+3042"},
        {"EUC-JP half-width katakana", {0x8E, 0xB1}, 1, CharCodeEucJp, 0, "ｱ", "U+FF71"},
        {"EUC-JP cut by the end", {0x41, 0xA4}, 1, CharCodeEucJp, 1, "-", "-"},
        {"EUC-JP supplement cut by the end", {0x8F, 0xB0}, 1, CharCodeEucJp, 0, "-", "-"},
        {"EUC-JP supplement broken at the end", {0x8F, 0x41}, 0, CharCodeEucJp, 0, ".", "なし"},
        {"EUC-JP pair that ends the row before", eucPairEndsRow, 16, CharCodeEucJp, 16, "あ", "U+3042"},
        {"EUC-JP begun on the row before", eucAcrossRows, 16, CharCodeEucJp, 15, "あ", "U+3042"},
    };
    for (const Case& c : cases) {
        const Document doc = test::documentOf(c.bytes);
        const InspectedCharacter got = characterAt(doc, c.offset, c.mode);
        // The start is held to the table only for a complete character; the text and code point
        // are checked in every case.
        if (got.complete) {
            EXPECT_EQ(got.start, c.start) << c.name;
        }
        // A "." alone does not say why nothing is drawn: 0A has a code point and 82 in ASCII has
        // none, so both texts are compared.
        EXPECT_EQ(characterText(got), c.text) << c.name;
        EXPECT_EQ(codePointText(got), c.codePoint) << c.name;
    }
}

// The reverse direction takes one UTF-8 character and gives its bytes in the mode, or nothing if
// the code cannot hold it.
TEST(InspectorCharacter, ATypedCharacterInEachCode)
{
    struct Case {
        const char* text;
        std::int32_t mode;
        std::optional<Bytes> bytes;
    };
    // Exactly one character is accepted, so both "" and "AB" are refused. The same ｱ is one byte
    // in Shift-JIS and two in EUC-JP. A lenient decoder would turn C1 81 into 0x41 and let it
    // through as "A", which is why the malformed texts are tried in several modes.
    const Case cases[] = {
        {"A", CharCodeAscii, Bytes{0x41}},
        {"あ", CharCodeAscii, std::nullopt},
        {"あ", CharCodeShiftJis, Bytes{0x82, 0xA0}},
        {"ｱ", CharCodeShiftJis, Bytes{0xB1}},
        {"😀", CharCodeShiftJis, std::nullopt},
        {"あ", CharCodeUnicode, Bytes{0x42, 0x30}},
        {"😀", CharCodeUnicode, Bytes{0x3D, 0xD8, 0x00, 0xDE}},
        {"AB", CharCodeShiftJis, std::nullopt},
        {"あ", CharCodeUtf8, Bytes{0xE3, 0x81, 0x82}},
        {"😀", CharCodeUtf8, Bytes{0xF0, 0x9F, 0x98, 0x80}},
        {"あ", CharCodeEucJp, Bytes{0xA4, 0xA2}},
        {"ｱ", CharCodeEucJp, Bytes{0x8E, 0xB1}},
        {"😀", CharCodeEucJp, std::nullopt},
        {"", CharCodeShiftJis, std::nullopt},
        // Text that is not UTF-8 is refused, never taken as U+FFFD.
        {"\xFF", CharCodeUtf8, std::nullopt},
        {"\xE3\x81", CharCodeUtf8, std::nullopt},        // cut short
        {"\x81", CharCodeEucJp, std::nullopt},           // a stray continuation
        {"\xED\xA0\x80", CharCodeUnicode, std::nullopt}, // a surrogate
        {"\xC1\x81", CharCodeAscii, std::nullopt},       // overlong "A"
    };
    for (const Case& c : cases)
        EXPECT_EQ(typedCharacterBytes(c.text, c.mode), c.bytes) << c.text << " in mode " << c.mode;
}

} // namespace
} // namespace kx
