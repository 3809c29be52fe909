// The two codes that read their characters themselves, at the platform's
// level: the EUC-JP tables built from iconv, strict UTF-8, and which
// characters a fixed-pitch text draws two cells wide.

#include "platform/east_asian_width.h"
#include "platform/eucjp.h"
#include "platform/utf8_char.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx {
namespace {

std::vector<std::uint8_t> bytesOf(const eucjp::Encoded& e) { return {e.bytes, e.bytes + e.length}; }

TEST(EucJp, ReadsAndWritesEachFormThroughOneTable)
{
    EXPECT_EQ(eucjp::pairCharacter(0xA4, 0xA2), U'あ');
    EXPECT_EQ(eucjp::pairCharacter(0xC6, 0xFC), U'日');
    EXPECT_EQ(eucjp::kanaCharacter(0xB1), U'ｱ');
    EXPECT_EQ(eucjp::supplementCharacter(0xB0, 0xA1), U'丂');
    // Pairs outside the table's characters, and bytes outside each form.
    EXPECT_EQ(eucjp::pairCharacter(0xA9, 0xA1), 0U);
    EXPECT_EQ(eucjp::pairCharacter(0xA4, 0x41), 0U);
    EXPECT_EQ(eucjp::kanaCharacter(0xE0), 0U);
    EXPECT_EQ(eucjp::supplementCharacter(0xA1, 0xA1), 0U);

    const struct {
        char32_t c;
        std::vector<std::uint8_t> bytes;
    } forms[] = {
        {U'A', {0x41}},
        {U'あ', {0xA4, 0xA2}},
        {U'ｱ', {0x8E, 0xB1}},
        {U'丂', {0x8F, 0xB0, 0xA1}},
        {U'\u3000', {0xA1, 0xA1}},
    };
    for (const auto& f : forms) {
        const auto e = eucjp::encode(f.c);
        ASSERT_TRUE(e.has_value()) << std::uint32_t(f.c);
        EXPECT_EQ(bytesOf(*e), f.bytes) << std::uint32_t(f.c);
    }
    // Every character of the two sets comes back as the bytes it was read from.
    int pairs = 0;
    for (unsigned a = 0xA1; a <= 0xFE; ++a)
        for (unsigned b = 0xA1; b <= 0xFE; ++b)
            if (const char32_t c = eucjp::pairCharacter(std::uint8_t(a), std::uint8_t(b))) {
                ++pairs;
                const auto e = eucjp::encode(c);
                ASSERT_TRUE(e.has_value());
                EXPECT_EQ(bytesOf(*e), (std::vector<std::uint8_t>{std::uint8_t(a), std::uint8_t(b)}));
            }
    EXPECT_GT(pairs, 6800); // JIS X 0208 holds 6,879 characters
    EXPECT_FALSE(eucjp::encode(U'한').has_value());
    EXPECT_FALSE(eucjp::encode(U'\U0001F600').has_value());
}

TEST(Utf8Char, DecodesStrictly)
{
    const struct {
        std::string bytes;
        char32_t ch;
        int length; // 0: no character
    } cases[] = {
        {"A", U'A', 1},
        {"\xC2\x80", U'\u0080', 2},
        {"\xDF\xBF", U'\u07FF', 2},
        {"\xE0\xA0\x80", U'\u0800', 3},
        {"\xE6\x97\xA5", U'日', 3},
        {"\xED\x9F\xBF", U'\uD7FF', 3},
        {"\xEE\x80\x80", U'\uE000', 3},
        {"\xF0\x90\x80\x80", U'\U00010000', 4},
        {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
        {"\xC0\x80", 0, 0},         // overlong
        {"\xC1\xBF", 0, 0},         // overlong
        {"\xE0\x9F\xBF", 0, 0},     // overlong
        {"\xF0\x8F\xBF\xBF", 0, 0}, // overlong
        {"\xED\xA0\x80", 0, 0},     // surrogate
        {"\xED\xBF\xBF", 0, 0},     // surrogate
        {"\xF4\x90\x80\x80", 0, 0}, // past U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xFF", 0, 0},
        {"\x80", 0, 0},
        {"\xE6\x97", 0, 0}, // cut short by the end
        {"\xE6\x97"
         "A",
         0, 0}, // cut short by a byte that does not continue it
        {"\xE6"
         "A"
         "\xA5",
         0, 0},
    };
    for (const auto& c : cases) {
        const auto d = utf8::decode(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(d.length, c.length) << c.bytes;
        if (c.length) {
            EXPECT_EQ(d.ch, c.ch) << c.bytes;
            std::uint8_t out[4];
            ASSERT_EQ(utf8::encode(c.ch, out), c.length);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), std::size_t(c.length)), c.bytes);
        }
    }
    // The decoder never reads past what it is given.
    const std::uint8_t lead[] = {0xE6, 0x97, 0xA5};
    EXPECT_EQ(utf8::decode(lead, 2).length, 0);
    std::uint8_t out[4];
    EXPECT_EQ(utf8::encode(0xD800, out), 0);
    EXPECT_EQ(utf8::encode(0x110000, out), 0);
}

TEST(EastAsianWidth, WideAndFullWidthCharactersOnly)
{
    const struct {
        char32_t c;
        bool wide;
    } cases[] = {
        {U'A', false},          {U'é', false},          {U'€', false},         {U'ｱ', false}, // half-width katakana
        {U'\u10FF', false},     {U'\u1100', true},      {U'\u115F', true},     {U'\u1160', false},
        {U'\u3000', true},      {U'\u303F', false},     {U'あ', true},         {U'日', true},
        {U'\uA4C6', true},      {U'\uAC00', true},      {U'\uD7A3', true},     {U'\uD7A4', false},
        {U'\uFF01', true},      {U'\uFF60', true},      {U'\uFF61', false},    {U'\uFFE6', true},
        {U'\U0001F600', true},  {U'\U0001F6FF', false}, {U'\U00020000', true}, {U'\U0003FFFD', true},
        {U'\U0003FFFE', false}, {U'\U0010FFFF', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWideCharacter(c.c), c.wide) << std::hex << std::uint32_t(c.c);
}

} // namespace
} // namespace kx
