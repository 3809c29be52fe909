/*
 * Checks a shown ToolbarStrip through its pixels, its signals and the menus it opens. The fixture
 * records what the signals carry; the tests send mouse and help events straight to the strip, then
 * compare a grab of it with areas of the toolbar bitmap or look at the records. Menus are closed
 * by timers started as they open, so that a click which opens one can return. The positions are
 * plain numbers, so a change to button widths, gaps or the bitmap's layout must be carried into
 * them.
 */
#include "shell/qt/toolbar_strip.h"

#include "platform/qt/artwork.h"
#include "platform/qt/hand_cursors.h"

#include "platform/qt/hand_cursors.h"
#include "widgets/event_wait.h"
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <vector>

namespace kx {
namespace {

using test::settle;

// qRgb sets alpha to 255, as pixel() gives for a Format_RGB32 image, so these compare directly
// with grabbed pixels.
const QRgb kDark = qRgb(128, 128, 128);
const QRgb kLight = qRgb(192, 192, 192);
const QRgb kWhite = qRgb(255, 255, 255);

struct StripTest : ::testing::Test {
    ToolbarStrip strip;
    std::vector<int> commands;
    std::vector<int> helps;
    std::vector<QString> helpTexts;

    StripTest()
    {
        QObject::connect(&strip, &ToolbarStrip::commandChosen, [this](int c) { commands.push_back(c); });
        QObject::connect(&strip, &ToolbarStrip::commandHelpRequested, [this](int c) { helps.push_back(c); });
        QObject::connect(&strip, &ToolbarStrip::helpTextRequested,
                         [this](const QString& t) { helpTexts.push_back(t); });
        // The positions in the tests depend on this width: button 8 starts at 694 here, but at 343
        // once the strip is only 300 wide.
        strip.resize(800, kStripHeight);
        strip.move(0, 0);
        strip.show();
        settle();
    }

    // Lets pending events run before grabbing, so that the picture shows the state after the last
    // input. Test coordinates are used as image pixels, which needs a device pixel ratio of 1.
    QImage picture()
    {
        settle();
        return strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QPoint centre(int index) const { return strip.buttonGeometry(index).center(); }
    // Moves the real pointer to the same place as the event, so that code asking for either gets
    // one answer. sendEvent delivers at once: the strip's handler has finished when this returns.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QCursor::setPos(strip.mapToGlobal(at));
        QMouseEvent e(type, QPointF(at), QPointF(strip.mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&strip, &e);
    }
    void moveTo(QPoint at, Qt::MouseButtons held = Qt::NoButton) { send(QEvent::MouseMove, at, Qt::NoButton, held); }
    void press(QPoint at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    // Qt reports the buttons still held after the event, so a release names the left button but
    // holds none.
    void release(QPoint at) { send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    void click(int index)
    {
        moveTo(centre(index));
        press(centre(index));
        release(centre(index));
    }
    // The 17 x 16 (or w x h) area of the strip at (x, y) is the bitmap's area at (sx, sy).
    static bool sameArea(const QImage& shot, int x, int y, int sx, int sy, int w, int h)
    {
        // The same format as picture(), so that equal colours give equal QRgb values.
        QImage bitmap = toolbarBitmap().toImage().convertToFormat(QImage::Format_RGB32);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (shot.pixel(x + i, y + j) != bitmap.pixel(sx + i, sy + j))
                    return false;
        return true;
    }
    // A menu that, once shown, chooses its item `choose` (or nothing when -1) and closes.
    static QMenu* scriptedMenu(QWidget* parent, int choose, std::vector<QString>& chosen, QRect& shownAt)
    {
        // The parent owns the menu. `chosen` and `shownAt` are kept by reference, so they must
        // live as long as the menu can still be opened.
        auto* menu = new QMenu(parent);
        for (const char* text : {"one", "two", "three"}) {
            QAction* a = menu->addAction(QString::fromLatin1(text));
            QObject::connect(a, &QAction::triggered, [&chosen, a] { chosen.push_back(a->text()); });
        }
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, choose, &shownAt] {
            // aboutToShow comes before the menu has its place on the screen. The zero timer waits
            // for the event loop, when the geometry is final and the menu can be closed.
            QTimer::singleShot(0, menu, [menu, choose, &shownAt] {
                shownAt = menu->geometry();
                if (choose >= 0)
                    menu->actions()[choose]->trigger();
                // Triggering an action from code leaves the menu open, so it is closed here in
                // both cases.
                menu->close();
            });
        });
        return menu;
    }
};

TEST_F(StripTest, PaintsLinesFillSeparatorsAndPictures)
{
    QImage shot = picture();
    EXPECT_EQ(shot.pixel(0, 0), kDark);
    EXPECT_EQ(shot.pixel(799, 0), kDark);
    EXPECT_EQ(shot.pixel(400, 1), kWhite);
    EXPECT_EQ(shot.pixel(400, 26), kLight);
    // Separator after button 1 (right edge 57).
    EXPECT_EQ(shot.pixel(61, 5), kDark);
    EXPECT_EQ(shot.pixel(62, 23), kWhite);
    EXPECT_EQ(shot.pixel(61, 24), kLight);
    EXPECT_EQ(shot.pixel(61, 4), kLight);
    // Button 0 enabled, button 2 disabled, button 10 showing Shift-JIS.
    EXPECT_TRUE(sameArea(shot, 12, 7, 1, 1, 17, 16));
    // Cell k of the bitmap starts at x = 17k + 1, so cell 2 is at 35; y = 17 is its greyed row, y
    // = 1 the enabled one.
    EXPECT_TRUE(sameArea(shot, 70, 7, 35, 17, 17, 16));
    EXPECT_TRUE(sameArea(shot, 694 + 58 + 4, 8, 1, 34, 33, 14));
    EXPECT_TRUE(sameArea(shot, 211, 8, 34, 34, 61, 14));
}

TEST_F(StripTest, PressedButtonIsSunkenWithItsPictureShifted)
{
    moveTo(centre(0));
    QImage shot = picture();
    EXPECT_EQ(shot.pixel(8, 4), kWhite); // raised under the mouse
    EXPECT_EQ(shot.pixel(32, 24), kDark);
    press(centre(0));
    shot = picture();
    EXPECT_EQ(shot.pixel(8, 4), kDark);
    EXPECT_EQ(shot.pixel(32, 24), kWhite);
    // The same place on the strip now shows the bitmap from (0, 0) instead of (1, 1), so the
    // picture appears one pixel further right and down.
    EXPECT_TRUE(sameArea(shot, 12, 7, 0, 0, 17, 16));
    EXPECT_EQ(strip.cursor().pixmap().toImage(), pressingHandCursor().pixmap().toImage());
    release(centre(0));
    EXPECT_EQ(commands, std::vector<int>{40004});
    shot = picture();
    EXPECT_TRUE(sameArea(shot, 12, 7, 1, 1, 17, 16));
    EXPECT_EQ(shot.pixel(8, 4), kWhite);
}

TEST_F(StripTest, ReleaseAwayFromThePressedButtonSendsNothing)
{
    press(centre(1));
    moveTo(QPoint(500, 12), Qt::LeftButton);
    release(QPoint(500, 12));
    // The second case lets go over another button, which must not run either command.
    press(centre(1));
    moveTo(centre(0), Qt::LeftButton);
    release(centre(0));
    EXPECT_TRUE(commands.empty());
    QImage shot = picture();
    EXPECT_EQ(shot.pixel(33, 4), kLight);
}

TEST_F(StripTest, DisabledButtonIsGreyFlatArrowAndDeaf)
{
    // Enabled first, so that the grey picture below is known to come from the second call.
    strip.setButtonEnabled(4, true);
    QImage shot = picture();
    EXPECT_TRUE(sameArea(shot, 128, 7, 69, 1, 17, 16));
    strip.setButtonEnabled(4, false);
    moveTo(centre(4));
    shot = picture();
    EXPECT_TRUE(sameArea(shot, 128, 7, 69, 17, 17, 16));
    EXPECT_EQ(shot.pixel(124, 4), kLight);
    EXPECT_EQ(strip.cursor().shape(), Qt::ArrowCursor);
    press(centre(4));
    release(centre(4));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(picture().pixel(124, 4), kLight);
}

TEST_F(StripTest, PictureOfADropdownChangesAtOnce)
{
    strip.setSearchMethod(3);
    strip.setCharCodeMode(2);
    QImage shot = picture();
    // Method 3 lies at x = 34 + 61 * (3 % 2) = 95 and y = 34 + 14 * (3 / 2) = 48.
    EXPECT_TRUE(sameArea(shot, 211, 8, 95, 48, 61, 14));
    // Mode 2 lies at y = 20 + 14 * 2 = 48.
    EXPECT_TRUE(sameArea(shot, 694 + 58 + 4, 8, 1, 48, 33, 14));
}

TEST_F(StripTest, DropdownOpensItsMenuUnderTheButtonAndTheItemRuns)
{
    std::vector<QString> chosen;
    QRect shownAt;
    strip.setDropdownMenu(7, scriptedMenu(&strip, 2, chosen, shownAt));
    // No settle() follows, so the checks also need the menu to have opened, run its item and
    // closed before click() returns.
    click(7);
    EXPECT_EQ(chosen, std::vector<QString>{QStringLiteral("three")});
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(shownAt.left(), strip.mapToGlobal(QPoint(207, 0)).x());
    EXPECT_EQ(shownAt.top(), strip.mapToGlobal(QPoint(0, 25)).y());
}

TEST_F(StripTest, DropdownNearTheScreensRightEdgeAlignsRight)
{
    QRect screen = strip.screen()->geometry();
    // QRect::right() is the last column inside, so the 800-pixel strip ends exactly at the
    // screen's edge. Button 10 starts at 752, leaving 48 pixels to its right for a left-aligned
    // menu.
    strip.move(screen.right() - 799, 0);
    settle();
    std::vector<QString> chosen;
    QRect shownAt;
    strip.setDropdownMenu(10, scriptedMenu(&strip, -1, chosen, shownAt));
    click(10);
    EXPECT_TRUE(chosen.empty());
    // right() + 1 is the first column past the menu, which falls on the button's last column.
    EXPECT_EQ(shownAt.right() + 1, strip.mapToGlobal(QPoint(strip.buttonGeometry(10).right(), 0)).x());
}

TEST_F(StripTest, ClickOnTheButtonThatClosesItsMenuDoesNotReopenIt)
{
    auto* menu = new QMenu(&strip);
    menu->addAction(QStringLiteral("one"));
    int shown = 0;
    bool closeByButton = true;
    // Counts openings. The first menu is closed by a press on its own button, the second without
    // one.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&, menu] {
        ++shown;
        QTimer::singleShot(0, menu, [&, menu] {
            if (closeByButton) {
                // The press lands on the button, outside the open menu, as
                // the platform delivers it to the pop-up.
                QPoint global = strip.mapToGlobal(centre(7));
                // The local position lies outside the menu while the global one is on button 7;
                // the two must describe the same point.
                QMouseEvent e(QEvent::MouseButtonPress, QPointF(menu->mapFromGlobal(global)), QPointF(global),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(menu, &e);
            }
            menu->close();
        });
    });
    strip.setDropdownMenu(7, menu);
    click(7);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(strip.toolbar().dropdownDismissedBy(), -1); // the closing click was taken, opening nothing
    closeByButton = false;
    // With no press on the button to close the last menu, an ordinary click opens it again.
    click(7);
    EXPECT_EQ(shown, 2);
}

TEST_F(StripTest, TooltipShowsTheTextAndTheCommandHelp)
{
    moveTo(centre(9));
    QHelpEvent help(QEvent::ToolTip, centre(9), strip.mapToGlobal(centre(9)));
    QApplication::sendEvent(&strip, &help);
    EXPECT_EQ(helps, std::vector<int>{40013});
    EXPECT_EQ(QToolTip::text(), QStringLiteral("前を検索 (Shift+F3)"));
    // Leaving the button asks for a help text of one blank, not an empty string.
    moveTo(QPoint(500, 12));
    EXPECT_EQ(helpTexts, std::vector<QString>{QStringLiteral(" ")});
}

TEST_F(StripTest, SearchBoxFillsTheGapBetweenTheGroups)
{
    // From 4 pixels after button 7 to 4 pixels before button 8, 21 high.
    EXPECT_EQ(strip.searchBoxGeometry(), QRect(279, 4, 694 - 4 - 279, 21));
    int moved = 0;
    QObject::connect(&strip, &ToolbarStrip::layoutChanged, [&] { ++moved; });
    strip.resize(300, kStripHeight);
    settle();
    EXPECT_GE(moved, 1);
    // The right group stops moving left at 279 + 60 + 4 = 343, although the strip is only 300
    // wide.
    EXPECT_EQ(strip.buttonGeometry(8).left(), 343);
    // The 60-pixel floor of a narrow window.
    EXPECT_EQ(strip.searchBoxGeometry(), QRect(279, 4, 60, 21));
}

} // namespace
} // namespace kx
