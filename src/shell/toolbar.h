#pragma once
// The hand-drawn toolbar: eleven buttons on the main window's 27-pixel strip,
// with their geometry, hit test, hover timer, press and release rules and the
// two drop-down buttons. Drawing, the timer, the mouse capture, the cursor and
// the menus belong to the window; this class only decides and asks.

#include <array>
#include <cstdint>

namespace kx {

struct ToolbarRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0; // the edges belong to the button
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool operator==(const ToolbarRect&) const = default;
};

enum class FrameStyle { Raised = 0, Flat = 1, Sunken = 2 };
enum class ToolbarCursor { Arrow, PointingHand, PressingHand };

inline constexpr int kToolbarButtonCount = 11;
inline constexpr int kNoButton = 11; // what the hit test answers over no button
inline constexpr int kStripHeight = 27;
inline constexpr int kHoverTimerMs = 200;
inline constexpr int kSearchMethodButton = 7;
inline constexpr int kCharCodeButton = 10;

struct ToolbarButton {
    ToolbarRect rect;
    int command = 0;
    int state = 0; // 0 enabled, 2 disabled
    bool enabled() const { return state == 0; }
};

// How a button is drawn now: its frame and whether its picture is shifted.
struct ButtonLook {
    FrameStyle frame = FrameStyle::Flat;
    bool picturePressed = false;
    bool operator==(const ButtonLook&) const = default;
};

// Where a drop-down menu opens, in screen coordinates.
struct MenuPlacement {
    int x = 0;
    int y = 0;
    bool rightAligned = false;
    ToolbarRect exclude; // the button's rectangle in screen coordinates
    bool operator==(const MenuPlacement&) const = default;
};

// The button's tooltip, UTF-8.
const char* toolbarTooltip(int index);
// Buttons followed by a separator: 1, 3, 6 and 9.
bool separatorAfter(int index);
// The separator's dark line is at x = right + 4, the white one at right + 5,
// from y 5 to 23.
inline constexpr int kSeparatorTop = 5;
inline constexpr int kSeparatorBottom = 24; // not included

// Pictures inside the 156 x 62 bitmap (top-left of the normal picture; the
// pressed one is taken one pixel left and up). The pictures of UTF-8 and
// EUC-JP, which that bitmap has no room for, are in a second one of their
// own, 34 x 29, at (1, 1 + 14k).
enum class PictureSheet { Toolbar, CharCodes };
struct PictureSource {
    int x = 0, y = 0, width = 0, height = 0;
    PictureSheet sheet = PictureSheet::Toolbar;
};
PictureSource cellPicture(int cell, bool enabled);
PictureSource charCodePicture(int mode);
PictureSource searchMethodPicture(int method);
// Where a picture goes on its button: (left + 4, top + 3) for the cells,
// (left + 4, top + 4) for the two drop-down pictures.
struct PicturePlacement {
    PictureSource source;
    int destX = 0, destY = 0;
};
PicturePlacement buttonPicture(const ToolbarButton& button, int index, bool pressed, int searchMethod,
                               int charCodeMode);

// Menu placement under a drop-down button; `buttonOnScreen` is its rectangle
// in screen coordinates.
MenuPlacement dropdownPlacement(const ToolbarRect& buttonOnScreen, int screenWidth);

// What the toolbar asks of its window.
class ToolbarHost {
public:
    virtual ~ToolbarHost() = default;
    // The cursor in the strip's (the main window's client) coordinates.
    virtual void cursorPosition(int& x, int& y) const = 0;
    // True while the view drags a selection with the mouse captured.
    virtual bool mouseSelecting() const = 0;
    // The button's look changed: draw it now.
    virtual void buttonChanged(int index) = 0;
    virtual void startHoverTimer() = 0;
    virtual void stopHoverTimer() = 0;
    virtual void captureMouse(bool on) = 0;
    virtual void setCursorShape(ToolbarCursor cursor) = 0;
    virtual void sendCommand(int command) = 0;
    // Opens the button's pop-up menu and returns once it has closed; true when
    // the left button was pressed while it was open (and so may have closed it).
    virtual bool runDropdownMenu(int index) = 0;
    // Status part 0: the command's help, or a text of its own.
    virtual void showCommandHelp(int command) = 0;
    virtual void setStatusHelpText(const char* text) = 0;
};

class Toolbar {
public:
    explicit Toolbar(ToolbarHost& host);

    // Places the right group for a client width.
    void layout(int clientWidth);
    const ToolbarButton& button(int index) const { return buttons_[std::size_t(index)]; }
    const ButtonLook& look(int index) const { return looks_[std::size_t(index)]; }
    // The search box between the groups: x 279, y 4, height 21.
    ToolbarRect searchBoxRect() const;

    int buttonAtCursor() const;
    // The button at the point, in the strip's coordinates; kNoButton for none.
    int buttonAt(int x, int y) const;
    void setButtonEnabled(int index, bool enable);
    void redrawButton(int index);
    void trackToolbarHover(bool redrawPicture, bool force);

    void hoverTick();
    void mouseMove();
    // The cursor the strip shows at the mouse's place now.
    ToolbarCursor cursorShape() const;
    void leftButtonDown();
    void leftButtonUp();
    // The command whose help the status bar shows while the button's tooltip is up.
    int tooltipCommand(int index) const { return buttons_[std::size_t(index)].command; }
    // The tooltip of a button appeared: the status bar explains its command.
    void tooltipShown(int index);
    // The tooltip went away: the status bar's help part is cleared to " ".
    void tooltipHidden();

    int hotButton() const { return hotButton_; }
    int pressedButton() const { return pressedButton_; }
    bool buttonCaptured() const { return buttonCaptured_; }
    bool menuTracking() const { return menuTracking_; }
    int dropdownDismissedBy() const { return dropdownDismissedBy_; }

private:
    void draw(int index, bool picturePressed, FrameStyle frame);
    void startTimer();
    void stopTimer();
    void openDropdown(int index);

    ToolbarHost& host_;
    std::array<ToolbarButton, kToolbarButtonCount> buttons_{};
    std::array<ButtonLook, kToolbarButtonCount> looks_{};
    int hotButton_ = -1;
    int pressedButton_ = -1;
    bool buttonCaptured_ = false;
    bool menuTracking_ = false;
    int dropdownDismissedBy_ = -1;
    bool hoverTimer_ = false;
};

} // namespace kx
