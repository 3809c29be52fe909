/*
 * Two tables of byte strings pin down which characters count as controls, once for escaping text
 * meant for a terminal and once for detecting them. Both treat UTF-8 encoded C1 characters as
 * controls and let other multi-byte text through.
 */
#include "patch/control_text.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(ControlText, TerminalTextEscapesEveryControlCharacterButTheLineBreak)
{
    // A CR LF pair becomes one line feed, while either alone is escaped. The explicit length 5
    // keeps the zero byte inside the view, and the split literal stops "\x9b" from taking in the
    // digits after it.
    const struct {
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {"plain name.bin", "plain name.bin"},
        {"two\r\nlines\r\n", "two\nlines\n"},
        {"\x1b]52;c;QQ==\x07\x1b[2J", "\\x1b]52;c;QQ==\\x07\\x1b[2J"},
        {"lone\nfeed and \r return", "lone\\x0afeed and \\x0d return"},
        {"tab\there", "tab\\x09here"},
        {std::string_view("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b"
         "31m and \xc2\x80",
         "c1 \\xc2\\x9b31m and \\xc2\\x80"},
        {"\xc2\xa0 and \xe3\x83\x91\xe3\x83\x83\xe3\x83\x81", "\xc2\xa0 and \xe3\x83\x91\xe3\x83\x83\xe3\x83\x81"},
        {"cut \xc2", "cut \xc2"},
        {"\r", "\\x0d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(terminalText(c.in), c.out) << c.in;
}

TEST(ControlText, HoldsControlCharacterFindsC0DelAndUtf8C1Only)
{
    // Bare 0x85 and 0x9b bytes do not count: only after a 0xC2 lead byte do they form C1
    // characters.
    const struct {
        std::string_view text;
        bool holds;
    } cases[] = {
        {"data.bin", false},      {"data\n00000003: 44 58", true},
        {"a\rb", true},           {"\x01", true},
        {"x\x7f", true},          {"\xc2\x85", true},
        {"\xc2\xa9 2026", false}, {"\xe3\x81\x82", false},
        {"\x85\x9b", false},      {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(holdsControlCharacter(c.text), c.holds) << c.text;
}

} // namespace
} // namespace kx
