/*
 * Checks the frame's layout arithmetic and status texts with plain numbers, without opening a
 * window. Edges from statusPartEdges go on to statusPartAt, and the mode from inputModeOf goes on
 * to modePartText, so the tests also cover how these results fit together.
 */
#include "shell/frame_layout.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(StatusParts, RightEdgesForNormalAndMaximizedWindows)
{
    // Edges are worked out from the right: 700 less a free margin of 16 is 684, then widths of 36,
    // 100 and 220 come off to give 648, 548 and 328. A maximized window has no margin, so each
    // edge moves right by 16.
    EXPECT_EQ(statusPartEdges(700, false), (std::array<int, 4>{328, 548, 648, 684}));
    EXPECT_EQ(statusPartEdges(700, true), (std::array<int, 4>{344, 564, 664, 700}));
    // Narrower than the fixed parts: edges go negative, the bar shows what fits.
    EXPECT_EQ(statusPartEdges(100, false), (std::array<int, 4>{-272, -52, 48, 84}));
    // Wider parts keep their order; part 0 gives up the room.
    EXPECT_EQ(statusPartEdges(700, false, {300, 120, 40}), (std::array<int, 4>{224, 524, 644, 684}));
    EXPECT_EQ(statusPartEdges(700, true, {300, 120, 40}), (std::array<int, 4>{240, 540, 660, 700}));
}

TEST(StatusParts, HitTestTakesEachPartWithItsEdges)
{
    const auto edges = statusPartEdges(700, false);
    // An edge still belongs to the part on its left: 328 is part 0, 329 is part 1. Left of zero or
    // past the last edge gives -1.
    const std::pair<int, int> cases[] = {{0, 0},   {328, 0}, {329, 1}, {548, 1},  {549, 2},
                                         {648, 2}, {649, 3}, {684, 3}, {685, -1}, {-1, -1}};
    for (const auto& [x, part] : cases)
        EXPECT_EQ(statusPartAt(edges, x), part) << x;
}

TEST(SearchBoxPlace, WidthFollowsTheRightGroupDownToSixtyPixels)
{
    // The width is cx - 389 but at least 60, so 449 gives exactly 60 and 450 is the first to gain
    // a pixel.
    const std::pair<int, int> cases[] = {{700, 311}, {1000, 611}, {449, 60}, {300, 60}, {0, 60}, {450, 61}};
    for (const auto& [cx, width] : cases) {
        EXPECT_EQ(searchBoxWidth(cx), width) << cx;
        EXPECT_EQ(kSearchBoxLeft + searchBoxWidth(cx) + 4, rightGroupStart(cx)) << cx;
    }
}

TEST(ModePart, EditProhibitedIsHighlightOnRedOtherwiseBlackOnGrey)
{
    const ModePartColours prohibited = modePartColours(InputMode::EditProhibited);
    EXPECT_TRUE(prohibited.highlightText);
    EXPECT_EQ(prohibited.background, (Rgb{255, 0, 0}));
    for (InputMode mode : {InputMode::Insert, InputMode::Overwrite}) {
        const ModePartColours c = modePartColours(mode);
        EXPECT_FALSE(c.highlightText) << modePartText(mode);
        EXPECT_EQ(c.text, (Rgb{0, 0, 0})) << modePartText(mode);
        EXPECT_EQ(c.background, (Rgb{192, 192, 192})) << modePartText(mode);
    }
}

TEST(ModePart, TheProhibitionComesBeforeTheInsertMode)
{
    // All four combinations, because insert must make no difference once editing is prohibited.
    const struct {
        bool prohibited, insert;
        InputMode mode;
        const char* text;
    } cases[] = {
        {false, false, InputMode::Overwrite, "上書"},
        {false, true, InputMode::Insert, "挿入"},
        {true, false, InputMode::EditProhibited, "編禁"},
        {true, true, InputMode::EditProhibited, "編禁"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inputModeOf(c.prohibited, c.insert), c.mode) << c.text;
        EXPECT_STREQ(modePartText(c.mode), c.text);
    }
}

} // namespace
} // namespace kx
