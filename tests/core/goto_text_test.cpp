// Reading the go-to texts: every number form, the start's kinds and every
// error with the field it lies in.

#include "core/goto_text.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// Digits are hexadecimal unless "#" marks them decimal, so "10" is 16 and "#31" equals "1F".
TEST(GotoNumber, ReadsEachForm)
{
    // Spaces are dropped around the number but not inside it. A mark needs digits beside it, and
    // the 0x and h marks exclude each other. The range is 32 bits unsigned: FFFFFFFF fits, while
    // 100000000 is refused rather than wrapped to 0.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"1F", 0x1F},
        {"1f", 0x1F},
        {"0x1F", 0x1F},
        {"0X1f", 0x1F},
        {"1Fh", 0x1F},
        {"1FH", 0x1F},
        {"#31", 31},
        {"  10  ", 0x10},
        {"0", 0},
        {"FFFFFFFF", 0xFFFFFFFFu},
        {"#4294967295", 0xFFFFFFFFu},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"#", std::nullopt},
        {"0x", std::nullopt},
        {"h", std::nullopt},
        {"#1F", std::nullopt},
        {"1G", std::nullopt},
        {"0x1Fh", std::nullopt},
        {"1 F", std::nullopt},
        {"100000000", std::nullopt},
        {"#4294967296", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parseGotoNumber(text), value) << '"' << text << '"';
}

TEST(GotoResolve, StartsLengthsAndEnds)
{
    struct Case {
        const char* start;
        const char* second;
        // Chooses how the second text is read: as a length, or as the offset of the last byte,
        // which is included. "10" to "1F" is thus 0x1F - 0x10 + 1 = 0x10 bytes.
        bool secondIsEnd;
        // An empty second text gives a count of 0, a plain move of the caret.
        std::int32_t wantStart, wantCount;
    };
    // A document of 0x100 bytes with the caret at 0x40.
    const Case cases[] = {
        {"10", "", false, 0x10, 0},      {"#16", "", false, 0x10, 0},
        {"100", "", false, 0x100, 0}, // the end itself: the caret after the last byte
        {"+10", "", false, 0x50, 0},     {"-#64", "", false, 0, 0},
        {"+0", "4", false, 0x40, 4},     {"10", "#16", false, 0x10, 16},
        {"10", "1F", true, 0x10, 0x10},  {"10", "10", true, 0x10, 1},
        {"F0", "10", false, 0xF0, 0x10}, {"0", "FFh", true, 0, 0x100},
    };
    for (const Case& c : cases) {
        // A null map means plain numbers are file offsets. Signed ones step from the caret: "-#64"
        // is 0x40 - 64 = 0.
        const GotoResult r = resolveGoto({c.start, c.second, c.secondIsEnd}, 0x40, 0x100, nullptr);
        EXPECT_TRUE(r.ok()) << c.start << " " << c.second;
        EXPECT_EQ(r.start, c.wantStart) << c.start << " " << c.second;
        EXPECT_EQ(r.count, c.wantCount) << c.start << " " << c.second;
    }
}

TEST(GotoResolve, EachErrorNamesItsField)
{
    struct Case {
        const char* start;
        const char* second;
        bool secondIsEnd;
        GotoError error;
        bool inSecond;
    };
    // The limits are tried one step too far: "-41" lands on -1, "+C1" on 0x101, and F0 with length
    // 11 ends at 0x101. Offset 100 may be a start but not a last byte, and a sign is accepted only
    // in the start.
    const Case cases[] = {
        {"", "", false, GotoError::BadStart, false},
        {"zz", "", false, GotoError::BadStart, false},
        {"+", "", false, GotoError::BadStart, false},
        {"101", "", false, GotoError::StartOutside, false},
        {"-41", "", false, GotoError::StartOutside, false},
        {"+C1", "", false, GotoError::StartOutside, false},
        {"10", "x", false, GotoError::BadSecond, true},
        {"10", "+1", false, GotoError::BadSecond, true},
        {"F0", "11", false, GotoError::RangeOutside, true},
        {"10", "F", true, GotoError::RangeOutside, true},   // an end before the start
        {"10", "100", true, GotoError::RangeOutside, true}, // the last byte past the end
    };
    for (const Case& c : cases) {
        const GotoResult r = resolveGoto({c.start, c.second, c.secondIsEnd}, 0x40, 0x100, nullptr);
        EXPECT_EQ(r.error, c.error) << c.start << " " << c.second;
        EXPECT_EQ(r.inSecond, c.inSecond) << c.start << " " << c.second;
    }
}

TEST(GotoResolve, WhileAddressesAreShownAbsoluteTextsAreMemoryAddresses)
{
    SectionMap map;
    map.sectionCount = 1;
    // Ties file offset 0x400 to memory address 0x3000, so address 3010 is offset 0x410.
    map.entries[0] = {0x400, 0x3000, 0x200};
    const auto at = [&](const char* start, const char* second, bool isEnd) {
        return resolveGoto({start, second, isEnd}, 0x410, 0x800, &map);
    };
    EXPECT_EQ(at("3010", "", false).start, 0x410);
    // Both ends are translated before counting: 0x41F - 0x410 + 1 = 0x10.
    EXPECT_EQ(at("3010", "301F", true).count, 0x10);
    EXPECT_EQ(at("+10", "", false).start, 0x420) << "a step from the caret stays an offset";
    EXPECT_EQ(at("3010", "8", false).count, 8) << "a length is a length";
    // Offset 0x10 exists in the document, but as an address it lies in no section, and it must not
    // fall back to being an offset.
    EXPECT_EQ(at("10", "", false).error, GotoError::NoSection);
    // The start resolves here, so the error has to point at the end address.
    const GotoResult end = at("3010", "10", true);
    EXPECT_EQ(end.error, GotoError::NoSection);
    EXPECT_TRUE(end.inSecond);
}

} // namespace
} // namespace kx
