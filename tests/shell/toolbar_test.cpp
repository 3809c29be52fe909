/*
 * Drives a Toolbar without a window, through a fake host that supplies the cursor position and
 * records the redraws, capture, cursor shapes, commands and menus it is asked for. Mouse events
 * carry no coordinates: a test sets host.x and host.y first, then calls mouseMove, leftButtonDown
 * or leftButtonUp, and the toolbar asks the host where the cursor is. The results are read back
 * through look(), hotButton() and pressedButton(). Layout, picture choice, menu placement and
 * tooltips are checked directly, apart from the mouse.
 */
#include "shell/toolbar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kx {
namespace {

// Tests set x, y, selecting and the two hooks, whileMenuOpen and onCommand; the toolbar's calls
// fill in the rest.
class FakeToolbarHost : public ToolbarHost {
public:
    int x = 0, y = 0;
    bool selecting = false;
    bool timer = false;
    int timerStarts = 0;
    bool captured = false;
    ToolbarCursor cursor = ToolbarCursor::Arrow;
    std::vector<int> commands;
    std::vector<int> menusOpened;
    // What happens while a menu is open; answers whether the left button was pressed.
    std::function<bool()> whileMenuOpen = [] { return false; };
    // Button indexes in the order they were reported for redrawing; a test clears the list just
    // before the step it measures.
    std::vector<int> changed;
    std::vector<std::string> status; // what status part 0 was given: "help N" or the text
    void showCommandHelp(int command) override { status.push_back("help " + std::to_string(command)); }
    void setStatusHelpText(const char* text) override { status.push_back(text); }

    void cursorPosition(int& cx, int& cy) const override { cx = x, cy = y; }
    bool mouseSelecting() const override { return selecting; }
    void buttonChanged(int index) override { changed.push_back(index); }
    void startHoverTimer() override { timer = true, ++timerStarts; }
    void stopHoverTimer() override { timer = false; }
    void captureMouse(bool on) override { captured = on; }
    void setCursorShape(ToolbarCursor c) override { cursor = c; }
    // Runs inside sendCommand, so a test can change the toolbar while it is still handling the
    // release.
    std::function<void(int)> onCommand = [](int) {};
    void sendCommand(int command) override
    {
        commands.push_back(command);
        onCommand(command);
    }
    // Stands for a modal menu: the toolbar's call does not return until whileMenuOpen has
    // finished, and the result tells whether a left press ended the menu.
    bool runDropdownMenu(int index) override
    {
        menusOpened.push_back(index);
        return whileMenuOpen();
    }
};

struct ToolbarTest : ::testing::Test {
    FakeToolbarHost host;
    // Must stay below host: members are built in order, and the toolbar is constructed from it.
    Toolbar bar{host};
    // At width 800 the right group starts at 694, which the hit tests below count on.
    ToolbarTest() { bar.layout(800); }

    void moveTo(int x, int y)
    {
        // The position must be set before the call, because mouseMove reads it back from the host.
        host.x = x, host.y = y;
        bar.mouseMove();
    }
    // Aims at the centre: button 0 spans 8 to 32 and 4 to 24, so the cursor goes to (20, 14).
    void moveOver(int index)
    {
        const ToolbarRect& r = bar.button(index).rect;
        moveTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Leaves the cursor on the button, so an enabled one normally ends up raised, not flat.
    void click(int index)
    {
        moveOver(index);
        bar.leftButtonDown();
        bar.leftButtonUp();
    }
};

// Flat is the look at rest or when disabled, raised under the cursor, sunken while pressed with
// the cursor on it.
const ButtonLook kFlat{FrameStyle::Flat, false};
const ButtonLook kRaised{FrameStyle::Raised, false};
const ButtonLook kSunken{FrameStyle::Sunken, true};

TEST(ToolbarGeometry, LeftGroupSitsAtItsFixedEdges)
{
    FakeToolbarHost host;
    Toolbar bar(host);
    // Neighbours in a group are 25 pixels apart; across a separator the step is 33, as from 33 to
    // 66. No layout call is needed for these edges.
    const int lefts[] = {8, 33, 66, 91, 124, 149, 174, 207};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(bar.button(i).rect.left, lefts[i]) << i;
        EXPECT_EQ(bar.button(i).rect.top, 4);
        EXPECT_EQ(bar.button(i).rect.bottom, 24);
    }
    EXPECT_EQ(bar.button(7).rect.right, 275);
    EXPECT_EQ(bar.button(6).rect.right, 198);
}

TEST(ToolbarGeometry, RightGroupFollowsTheWidthButNeverCrossesTheLeftGroup)
{
    FakeToolbarHost host;
    Toolbar bar(host);
    struct Case {
        int width, start;
    };
    // The start is the width less 106, but at least 343: 450 gives 344, while 300 would give 194
    // and is held at 343. The lower limit leaves the search box 60 pixels, from 279 to 339, and
    // also covers zero and negative widths.
    for (Case c : {Case{800, 694}, Case{449, 343}, Case{450, 344}, Case{300, 343}, Case{0, 343}, Case{-50, 343}}) {
        bar.layout(c.width);
        EXPECT_EQ(bar.button(8).rect, (ToolbarRect{c.start, 4, c.start + 24, 24})) << c.width;
        EXPECT_EQ(bar.button(9).rect, (ToolbarRect{c.start + 25, 4, c.start + 49, 24})) << c.width;
        EXPECT_EQ(bar.button(10).rect, (ToolbarRect{c.start + 58, 4, c.start + 97, 24})) << c.width;
        EXPECT_EQ(bar.searchBoxRect(), (ToolbarRect{279, 4, c.start - 4, 25})) << c.width;
        EXPECT_GT(bar.button(8).rect.left, bar.button(7).rect.right);
    }
}

TEST(ToolbarGeometry, PicturesComeFromTheirCellsAndShiftWhenPressed)
{
    FakeToolbarHost host;
    Toolbar bar(host);
    bar.layout(800);
    // Button 8 shows cell 7; disabled at first, so the lower row.
    PicturePlacement p = buttonPicture(bar.button(8), 8, false, 0, 0);
    // Cells are 17 pixels wide with a one-pixel margin, so cell 7 starts at 120. Button 7 has
    // wider pictures of its own, which is why button 8 uses cell 7.
    EXPECT_EQ(p.source.x, 17 * 7 + 1);
    EXPECT_EQ(p.source.y, 17);
    EXPECT_EQ(p.destX, 694 + 4);
    EXPECT_EQ(p.destY, 7);
    p = buttonPicture(bar.button(0), 0, true, 0, 0);
    EXPECT_EQ(p.source.x, 0);
    EXPECT_EQ(p.source.y, 0);
    // Search method 3 is the right picture of the second row; mode 2 the third.
    p = buttonPicture(bar.button(7), 7, false, 3, 2);
    // The arguments after the pressed flag are the search method, which button 7 shows, and the
    // character code mode, which button 10 shows.
    EXPECT_EQ(p.source.x, 95);
    EXPECT_EQ(p.source.y, 48);
    EXPECT_EQ(p.source.width, 61);
    EXPECT_EQ(p.destY, 8);
    p = buttonPicture(bar.button(10), 10, false, 3, 2);
    EXPECT_EQ(p.source.x, 1);
    EXPECT_EQ(p.source.y, 48);
    EXPECT_EQ(p.source.width, 33);
}

TEST(ToolbarGeometry, Utf8AndEucJpPicturesComeFromTheirOwnBitmap)
{
    FakeToolbarHost host;
    Toolbar bar(host);
    bar.layout(800);
    // Rows are 14 pixels high. Modes 0 to 2 start at 20 + 14 * mode in the toolbar sheet, so mode
    // 1 is at 34; modes 3 and 4 start again at 1 in the other sheet. Pressing moves the source
    // from (1, 15) to (0, 14) at the same size, so the picture sits one pixel lower and further
    // right in the copied area.
    const struct {
        int mode;
        bool pressed;
        PictureSheet sheet;
        int x, y;
    } cases[] = {
        {0, false, PictureSheet::Toolbar, 1, 20},  {1, false, PictureSheet::Toolbar, 1, 34},
        {3, false, PictureSheet::CharCodes, 1, 1}, {4, false, PictureSheet::CharCodes, 1, 15},
        {4, true, PictureSheet::CharCodes, 0, 14}, {7, false, PictureSheet::Toolbar, 1, 34}, // unknown: Shift-JIS
    };
    for (const auto& c : cases) {
        const PicturePlacement p = buttonPicture(bar.button(10), 10, c.pressed, 0, c.mode);
        EXPECT_EQ(p.source.sheet, c.sheet) << c.mode;
        EXPECT_EQ(p.source.x, c.x) << c.mode;
        EXPECT_EQ(p.source.y, c.y) << c.mode;
        EXPECT_EQ(p.source.width, 33);
        EXPECT_EQ(p.source.height, 14);
    }
}

TEST(ToolbarGeometry, MenusNearTheScreensRightEdgeAlignRight)
{
    // A menu aligns right when less than 150 pixels remain between the button's right edge and the
    // screen's. Its x is then the button's right edge, otherwise the left one, and y is one below
    // the bottom.
    struct Case {
        ToolbarRect button;
        int screen;
        MenuPlacement expected;
    };
    const ToolbarRect near{1200, 30, 1239, 50};
    const ToolbarRect far{300, 30, 368, 50};
    // This button and the next stick out of the screen, so x is clamped: 1309 becomes 1280, and
    // -80 becomes 0.
    const ToolbarRect beyond{1270, 30, 1309, 50};
    const ToolbarRect offLeft{-80, 30, -12, 50};
    for (const Case& c : {Case{near, 1280, {1239, 51, true, near}}, Case{far, 1280, {300, 51, false, far}},
                          Case{beyond, 1280, {1280, 51, true, beyond}}, Case{offLeft, 1280, {0, 51, false, offLeft}},
                          // The edge: a right edge of 1130 is 150 pixels from a 1280 screen.
                          Case{{1091, 30, 1130, 50}, 1280, {1091, 51, false, {1091, 30, 1130, 50}}},
                          Case{{1092, 30, 1131, 50}, 1280, {1131, 51, true, {1092, 30, 1131, 50}}}})
        EXPECT_EQ(dropdownPlacement(c.button, c.screen), c.expected) << c.button.left;
}

TEST_F(ToolbarTest, HitTestIncludesEdgesAndMissesGaps)
{
    struct Case {
        int x, y, hit;
    };
    // Both edges belong to the button: x 32 is still button 0 and 33 is already button 1, so
    // neighbours leave no dead pixel. Button 1 ends at 57, so 58 falls in the separator's gap.
    for (Case c : {Case{8, 4, 0}, Case{32, 24, 0}, Case{33, 14, 1}, Case{58, 14, kNoButton}, Case{207, 10, 7},
                   Case{275, 10, 7}, Case{276, 10, kNoButton}, Case{694, 4, 8}, Case{791, 24, 10},
                   Case{20, 3, kNoButton}, Case{20, 25, kNoButton}, Case{792, 10, kNoButton}}) {
        host.x = c.x, host.y = c.y;
        EXPECT_EQ(bar.buttonAtCursor(), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(bar.buttonAt(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    host.x = 20, host.y = 10;
    host.selecting = true;
    EXPECT_EQ(bar.buttonAtCursor(), kNoButton);
    // A point asked for directly is a button whatever the mouse is doing.
    EXPECT_EQ(bar.buttonAt(20, 10), 0);
}

TEST_F(ToolbarTest, HoverRaisesAnEnabledButtonAndTheTimerPutsItBack)
{
    moveOver(0);
    EXPECT_EQ(bar.look(0), kRaised);
    EXPECT_EQ(bar.hotButton(), 0);
    EXPECT_TRUE(host.timer);
    EXPECT_EQ(host.cursor, ToolbarCursor::PointingHand);
    // The mouse leaves upward without a move reaching the strip.
    host.y = -5;
    // The tick asks for the cursor again; finding it above the strip, it flattens the button and
    // stops the timer, since no later move may arrive to do so.
    bar.hoverTick();
    EXPECT_EQ(bar.look(0), kFlat);
    EXPECT_EQ(bar.hotButton(), -1);
    EXPECT_FALSE(host.timer);
}

TEST_F(ToolbarTest, DisabledButtonsStayFlatShowTheArrowAndIgnoreClicks)
{
    // Button 2 is disabled from the start; nothing in this test switches it off.
    moveOver(2);
    EXPECT_EQ(bar.look(2), kFlat);
    EXPECT_EQ(host.cursor, ToolbarCursor::Arrow);
    EXPECT_FALSE(host.timer);
    bar.leftButtonDown();
    bar.leftButtonUp();
    EXPECT_TRUE(host.commands.empty());
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(bar.look(2), kFlat);
}

TEST_F(ToolbarTest, ReleaseOverThePressedButtonSendsItsCommand)
{
    moveOver(1);
    bar.leftButtonDown();
    EXPECT_EQ(bar.look(1), kSunken);
    EXPECT_TRUE(host.captured);
    EXPECT_EQ(host.cursor, ToolbarCursor::PressingHand);
    // The command goes out on release, not on press. The cursor is still over the button, so it
    // returns to raised.
    bar.leftButtonUp();
    EXPECT_EQ(host.commands, std::vector<int>{40005});
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(bar.pressedButton(), -1);
    EXPECT_EQ(bar.look(1), kRaised);
}

TEST_F(ToolbarTest, MovingOffAndReleasingElsewhereSendsNothingButComingBackDoes)
{
    moveOver(0);
    bar.leftButtonDown();
    // The press survives leaving the button: it is drawn flat, but the pressing hand stays.
    moveTo(500, 14); // over the search box
    EXPECT_EQ(bar.look(0), kFlat);
    EXPECT_EQ(host.cursor, ToolbarCursor::PressingHand);
    moveOver(1); // another button: it does not light up while one is pressed
    EXPECT_EQ(bar.look(1), kFlat);
    // Button 0 was pressed and button 1 is under the cursor, so neither command may be sent.
    bar.leftButtonUp();
    EXPECT_TRUE(host.commands.empty());
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(bar.pressedButton(), -1);

    moveOver(0);
    bar.leftButtonDown();
    moveTo(500, 14);
    moveOver(0);
    EXPECT_EQ(bar.look(0), kSunken);
    bar.leftButtonUp();
    EXPECT_EQ(host.commands, std::vector<int>{40004});
}

TEST_F(ToolbarTest, ReleaseOverNoButtonAfterAPressClearsTheCapture)
{
    moveOver(0);
    bar.leftButtonDown();
    // No button lies at (0, 0), yet the release must still end the press and give up the capture.
    moveTo(0, 0);
    bar.leftButtonUp();
    EXPECT_FALSE(bar.buttonCaptured());
    EXPECT_FALSE(host.captured);
    moveOver(0);
    EXPECT_EQ(bar.look(0), kRaised); // nothing is pressed any more
}

TEST_F(ToolbarTest, EnablingRedrawsAndDisablingTheHotButtonForgetsIt)
{
    // Hovering comes first, while the button is disabled, so that enabling it finds the cursor
    // already there.
    moveOver(4);
    EXPECT_EQ(bar.look(4), kFlat);
    host.changed.clear();
    bar.setButtonEnabled(4, true);
    EXPECT_EQ(host.changed, std::vector<int>{4});
    EXPECT_EQ(bar.look(4), kRaised); // the cursor is over it
    bar.setButtonEnabled(4, true);
    EXPECT_EQ(host.changed.size(), 1u); // unchanged state: nothing
    moveOver(4);
    EXPECT_EQ(bar.hotButton(), 4);
    // A disabled button must not stay hot, even though the cursor has not moved.
    bar.setButtonEnabled(4, false);
    EXPECT_EQ(bar.hotButton(), -1);
    EXPECT_EQ(bar.look(4), kFlat);
    EXPECT_FALSE(bar.button(4).enabled());
    bar.setButtonEnabled(8, true);
    EXPECT_EQ(bar.look(8), kFlat); // the cursor is elsewhere
}

TEST_F(ToolbarTest, CommandThatDisablesItsOwnButtonLeavesItFlat)
{
    bar.setButtonEnabled(2, true);
    moveOver(2);
    bar.leftButtonDown();
    // The undo command empties the journal, which disables its button.
    host.onCommand = [&](int) { bar.setButtonEnabled(2, false); };
    // The hook disables the button in the middle of this call, so the toolbar has to check the
    // enabled state after the command returns; the look from before would leave it raised.
    bar.leftButtonUp();
    EXPECT_EQ(host.commands, std::vector<int>{40006});
    EXPECT_EQ(bar.look(2), kFlat);
    EXPECT_EQ(bar.pressedButton(), -1);
    // A fresh move must not light it up again either.
    moveOver(2);
    EXPECT_EQ(bar.look(2), kFlat);
    EXPECT_EQ(host.cursor, ToolbarCursor::Arrow);
}

TEST_F(ToolbarTest, DropdownOpensItsMenuAndNeedsNoCapture)
{
    // The menu opens and closes within this click, so there is no press left to follow and nothing
    // to capture.
    click(10);
    EXPECT_EQ(host.menusOpened, std::vector<int>{10});
    EXPECT_FALSE(host.captured);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_FALSE(bar.menuTracking());
    EXPECT_EQ(bar.pressedButton(), -1);
    EXPECT_EQ(bar.look(10), kRaised);
}

TEST_F(ToolbarTest, MenuIsOpenWhileTheToolbarKeepsQuiet)
{
    bool trackingSeen = false;
    ButtonLook lookSeen;
    // Runs while click(7) is still in progress, so the state is stored here and checked
    // afterwards. The look is taken before the move and the tick, which must not disturb the open
    // menu.
    host.whileMenuOpen = [&] {
        trackingSeen = bar.menuTracking();
        lookSeen = bar.look(7);
        host.x = 0, host.y = 0;
        bar.mouseMove();
        bar.hoverTick();
        return false;
    };
    click(7);
    EXPECT_TRUE(trackingSeen);
    EXPECT_EQ(lookSeen, kSunken);
    EXPECT_EQ(bar.look(7), kFlat); // drawn back once the menu closed with the mouse elsewhere
}

TEST_F(ToolbarTest, ClickThatClosesTheButtonsOwnMenuDoesNotReopenIt)
{
    // The click lands on the button while its menu is open: the menu closes
    // and the same press then reaches the strip.
    host.whileMenuOpen = [] { return true; };
    click(7);
    // The mark needs both a press that ended the menu and the cursor still on the same button.
    EXPECT_EQ(bar.dropdownDismissedBy(), 7);
    host.whileMenuOpen = [] { return false; };
    moveOver(7);
    // This press is swallowed and uses up the mark, so the count stays at 1 and the next click
    // opens the menu as usual.
    bar.leftButtonDown();
    bar.leftButtonUp();
    EXPECT_EQ(host.menusOpened.size(), 1u);
    EXPECT_EQ(bar.dropdownDismissedBy(), -1);
    click(7);
    EXPECT_EQ(host.menusOpened.size(), 2u);
}

TEST_F(ToolbarTest, PressElsewhereDuringTheMenuDoesNotArmTheDismissRule)
{
    host.whileMenuOpen = [&] {
        // The press is reported, but (600, 200) is below the strip, so no button is marked as
        // dismissed.
        host.x = 600, host.y = 200; // on the view, or on a menu item
        return true;
    };
    click(7);
    EXPECT_EQ(bar.dropdownDismissedBy(), -1);
    host.whileMenuOpen = [] { return false; };
    // A click on the other drop-down's menu button is not swallowed either.
    click(10);
    EXPECT_EQ(host.menusOpened, (std::vector<int>{7, 10}));
}

TEST_F(ToolbarTest, NothingHappensWhileTheViewSelectsWithTheMouse)
{
    // The button is already hot when the selection starts; the press on it must be ignored all the
    // same.
    moveOver(0);
    host.selecting = true;
    bar.leftButtonDown();
    bar.leftButtonUp();
    moveOver(1);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(bar.look(1), kFlat);
    EXPECT_FALSE(host.captured);
}

TEST_F(ToolbarTest, RedrawButtonLeavesItFlatAndUnpressed)
{
    moveOver(7);
    host.changed.clear();
    // Flattens the button although the cursor is still over it, and reports a single change.
    bar.redrawButton(7);
    EXPECT_EQ(host.changed, std::vector<int>{7});
    EXPECT_EQ(bar.look(7), kFlat);
}

TEST(ToolbarTexts, TooltipsAndSeparators)
{
    EXPECT_STREQ(toolbarTooltip(0), "開く (Ctrl+O)");
    EXPECT_STREQ(toolbarTooltip(3), "やり直しのやり直し (Ctrl+Y)");
    EXPECT_STREQ(toolbarTooltip(9), "前を検索 (Shift+F3)");
    EXPECT_STREQ(toolbarTooltip(10), "文字コードの設定");
    // Matches the layout: after these buttons the gap is 9 pixels, not 1.
    for (int i = 0; i < kToolbarButtonCount; ++i)
        EXPECT_EQ(separatorAfter(i), i == 1 || i == 3 || i == 6 || i == 9) << i;
    FakeToolbarHost host;
    Toolbar bar(host);
    // The command ids expected in these tests are 40004 plus the button index, so button 7 gives
    // 40011.
    EXPECT_EQ(bar.tooltipCommand(7), 40011);
    EXPECT_EQ(bar.tooltipCommand(10), 40014);
    // The status bar explains the command while its tooltip shows, then gets " ".
    bar.tooltipShown(9);
    bar.tooltipHidden();
    bar.tooltipShown(0);
    EXPECT_EQ(host.status, (std::vector<std::string>{"help 40013", " ", "help 40004"}));
}

} // namespace
} // namespace kx
