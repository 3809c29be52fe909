/*
 * Pins the conversions between code page 932, UTF-16 and UTF-8, above all what comes out when a
 * character has no counterpart or the input is broken.
 */
#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(Cp932, LeadBytesAreTheTwoRanges)
{
    int leads = 0;
    for (int b = 0; b < 256; ++b)
        leads += cp932::isLeadByte(std::uint8_t(b));
    // The two ranges hold 31 and 29 values, so 60 in all; the count catches a stray lead byte
    // elsewhere.
    EXPECT_EQ(leads, (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1));
    EXPECT_TRUE(cp932::isLeadByte(0x81));
    EXPECT_TRUE(cp932::isLeadByte(0xFC));
    EXPECT_FALSE(cp932::isLeadByte(0xA0));
    EXPECT_FALSE(cp932::isLeadByte(0xDF));
}

TEST(Cp932, ConvertsBothWaysAndShowsDotsForWhatHasNoForm)
{
    // The literal is split because A is a hex digit and would be taken into the \xA0 escape.
    EXPECT_EQ(cp932::toUtf16("\x82\xA0"
                             "A\xB1"),
              u"あAｱ");
    EXPECT_EQ(cp932::fromUtf16(u"あAｱ"),
              "\x82\xA0"
              "A\xB1");
    EXPECT_EQ(cp932::fromUtf16(u"\U0001F600"), "."); // outside the basic plane
    EXPECT_EQ(cp932::fromUtf16(u"\xD800x"), ".x");   // lone surrogate
    EXPECT_EQ(cp932::toUtf16("\x82"), u".");         // lead byte at the end
    EXPECT_EQ(cp932::toUtf8("\x93\xFA\x96\x7B"), "日本");
    EXPECT_EQ(cp932::fromUtf8("日本"), "\x93\xFA\x96\x7B");
    EXPECT_EQ(cp932::unitToCp932(u'あ'), "\x82\xA0");
}

TEST(Cp932, TellsACharacterWithoutAFormFromTheDot)
{
    EXPECT_EQ(cp932::encodeUnit(u'.'), ".");
    EXPECT_EQ(cp932::encodeUnit(u'ア'), "\x83\x41");
    EXPECT_EQ(cp932::encodeUnit(u'\0'), std::string_view("\0", 1));
    // Unlike fromUtf16, encodeUnit gives an empty result here, so a real dot stays
    // distinguishable.
    for (char16_t none : {char16_t(0xE9), char16_t(0xD83D), char16_t(0xDE00), char16_t(0xFFFD)})
        EXPECT_FALSE(cp932::encodeUnit(none)) << int(none);
    EXPECT_EQ(cp932::utf8ToUtf16("aé\U0001F600"), u"aé\U0001F600");
    // The cut-off sequence E3 81 gives one replacement character, not one per byte.
    EXPECT_EQ(cp932::utf8ToUtf16("a\xFF"
                                 "b\xE3\x81"),
              u"a\uFFFDb\uFFFD");
}

} // namespace
} // namespace kx
