/*
 * Decides how a fixed row of buttons looks and reacts, and leaves painting, timer, capture and
 * menus to the host. Mouse moves and timer ticks pass through trackToolbarHover, which compares
 * the button under the cursor with hotButton_ and records new looks through draw. A plain button
 * takes the capture on press and sends its command on release over itself; the two drop-down
 * buttons run their menu inside the press. Stored indices use -1 for no button while the hit test
 * answers kNoButton, so one must be translated into the other. layout has to follow each change of
 * client width.
 */
#include "shell/toolbar.h"

#include "core/char_code_mode.h"
#include "shell/command_ids.h"
#include "shell/frame_layout.h"

namespace kx {

namespace {

struct ButtonSpec {
    int command;
    const char* tooltip;
    int width;
    bool initiallyEnabled;
};

// The position in this table is the button index, so the order must agree with
// kSearchMethodButton, kCharCodeButton, separatorAfter and kRightOffsets.
constexpr std::array<ButtonSpec, kToolbarButtonCount> kSpecs{{
    {cmd::Open, "開く (Ctrl+O)", 24, true},
    {cmd::Save, "上書き保存 (Ctrl+S)", 24, true},
    {cmd::Undo, "やり直し (Ctrl+Z)", 24, false},
    {cmd::Redo, "やり直しのやり直し (Ctrl+Y)", 24, false},
    {cmd::Cut, "切り取り (Ctrl+X)", 24, false},
    {cmd::Copy, "コピー (Ctrl+C)", 24, false},
    {cmd::Paste, "貼り付け (Ctrl+V)", 24, false},
    {cmd::SearchMethod, "検索方法の設定", 68, true},
    {cmd::FindNext, "次を検索 (F3)", 24, false},
    {cmd::FindPrevious, "前を検索 (Shift+F3)", 24, false},
    {cmd::CharCode, "文字コードの設定", 39, true},
}};

constexpr int kTop = 4;
constexpr int kBottom = 24;
// The left group: from x 8, a button every 25 pixels, 8 more after each
// separator.
constexpr int kFirstButtonLeft = 8;
constexpr int kButtonPitch = 25;
constexpr int kSeparatorRoom = 8;
// A drop-down menu this close to the screen's right edge opens right-aligned.
constexpr int kDropdownRoom = 150;
// Offsets of buttons 8, 9 and 10 from the right group's start.
constexpr int kFirstRightButton = kSearchMethodButton + 1;
// 58 is two pitches of 25 plus the 8 pixels for the separator after button 9.
constexpr std::array<int, 3> kRightOffsets{0, 25, 58};

bool validIndex(int index) { return index >= 0 && index < kToolbarButtonCount; }

} // namespace

const char* toolbarTooltip(int index) { return validIndex(index) ? kSpecs[std::size_t(index)].tooltip : ""; }

bool separatorAfter(int index) { return index == 1 || index == 3 || index == 6 || index == 9; }

// Enabled pictures form the row at y 1, disabled ones the row at y 17. Cell 2 disabled is
// therefore taken from (35, 17).
PictureSource cellPicture(int cell, bool enabled) { return {17 * cell + 1, enabled ? 1 : 17, 17, 16}; }

PictureSource charCodePicture(int mode)
{
    // Rows on the second sheet count from CharCodeUtf8, so the mode after it is found at y 15.
    if (readsOwnCharacters(mode))
        return {1, 1 + 14 * (mode - CharCodeUtf8), 33, 14, PictureSheet::CharCodes};
    return {1, 20 + 14 * mode, 33, 14};
}

// The four pictures stand two by two: method 3 is at (95, 48) and ends exactly at the bitmap's
// edge, 156 x 62.
PictureSource searchMethodPicture(int method) { return {34 + 61 * (method % 2), 34 + 14 * (method / 2), 61, 14}; }

PicturePlacement buttonPicture(const ToolbarButton& button, int index, bool pressed, int searchMethod, int charCodeMode)
{
    PicturePlacement p;
    if (index == kSearchMethodButton) {
        p.source = searchMethodPicture(searchMethod & 3);
        p.destY = button.rect.top + 4;
    } else if (index == kCharCodeButton) {
        p.source = charCodePicture(isCharCodeMode(charCodeMode) ? charCodeMode : CharCodeShiftJis);
        p.destY = button.rect.top + 4;
    } else {
        // The search method button has no cell of its own, so the buttons after it move down by
        // one: button 8 uses cell 7.
        int cell = index <= 6 ? index : index - 1;
        p.source = cellPicture(cell, button.enabled());
        p.destY = button.rect.top + 3;
    }
    p.destX = button.rect.left + 4;
    // Taking the source one pixel up and left while the destination stays put makes the picture
    // appear one pixel down and right. Normal pictures start at 1 or more, so the source never
    // goes below 0.
    if (pressed) {
        --p.source.x;
        --p.source.y;
    }
    return p;
}

MenuPlacement dropdownPlacement(const ToolbarRect& b, int screenWidth)
{
    MenuPlacement m;
    m.y = b.bottom + 1;
    m.exclude = b;
    // On a screen 1000 wide, a button ending at 900 opens right-aligned at 900, since 850 is less
    // than 900; one ending at 1010 is held to 1000.
    if (screenWidth - kDropdownRoom < b.right) {
        m.rightAligned = true;
        m.x = b.right > screenWidth ? screenWidth : b.right;
    } else {
        m.x = b.left;
    }
    if (m.x < 0)
        m.x = 0;
    return m;
}

Toolbar::Toolbar(ToolbarHost& host) : host_(host)
{
    int separators = 0;
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        const ButtonSpec& spec = kSpecs[std::size_t(i)];
        ToolbarButton& b = buttons_[std::size_t(i)];
        b.command = spec.command;
        b.state = spec.initiallyEnabled ? 0 : 2;
        // Button 2 has one separator before it and starts at 8 + 50 + 8 = 66. Buttons 8 to 10 get
        // their horizontal edges from layout instead.
        if (i <= kSearchMethodButton) {
            b.rect.left = kFirstButtonLeft + kButtonPitch * i + kSeparatorRoom * separators;
            b.rect.right = b.rect.left + spec.width;
        }
        b.rect.top = kTop;
        b.rect.bottom = kBottom;
        if (separatorAfter(i))
            ++separators;
    }
    layout(0);
}

void Toolbar::layout(int clientWidth)
{
    const int start = rightGroupStart(clientWidth);
    for (int i = kFirstRightButton; i < kToolbarButtonCount; ++i) {
        ToolbarButton& b = buttons_[std::size_t(i)];
        b.rect.left = start + kRightOffsets[std::size_t(i - kFirstRightButton)];
        b.rect.right = b.rect.left + kSpecs[std::size_t(i)].width;
    }
}

ToolbarRect Toolbar::searchBoxRect() const
{
    // Right and bottom lie outside the box: its width is searchBoxWidth().
    return {kSearchBoxLeft, kSearchBoxTop, buttons_[8].rect.left - 4, kSearchBoxTop + kSearchBoxHeight};
}

int Toolbar::buttonAtCursor() const
{
    if (host_.mouseSelecting())
        return kNoButton;
    int x = 0, y = 0;
    host_.cursorPosition(x, y);
    return buttonAt(x, y);
}

// Both edges count as inside, and with width 24 and pitch 25 neighbours still do not overlap:
// button 0 covers x 8 to 32, button 1 starts at 33. The lowest index wins if rectangles do
// overlap.
int Toolbar::buttonAt(int x, int y) const
{
    for (int i = 0; i < kToolbarButtonCount; ++i)
        if (buttons_[std::size_t(i)].rect.contains(x, y))
            return i;
    return kNoButton;
}

// The index is not checked here, so callers must rule out -1 and kNoButton first. A disabled
// button is stored as Flat whatever frame was asked for.
void Toolbar::draw(int index, bool picturePressed, FrameStyle frame)
{
    ButtonLook& look = looks_[std::size_t(index)];
    look.picturePressed = picturePressed;
    look.frame = buttons_[std::size_t(index)].enabled() ? frame : FrameStyle::Flat;
    host_.buttonChanged(index);
}

void Toolbar::startTimer()
{
    // The flag mirrors the host's timer, so repeated calls start or stop it just once.
    if (!hoverTimer_) {
        hoverTimer_ = true;
        host_.startHoverTimer();
    }
}

void Toolbar::stopTimer()
{
    if (hoverTimer_) {
        hoverTimer_ = false;
        host_.stopHoverTimer();
    }
}

void Toolbar::setButtonEnabled(int index, bool enable)
{
    if (!validIndex(index))
        return;
    ToolbarButton& b = buttons_[std::size_t(index)];
    int state = enable ? 0 : 2;
    if (b.state == state)
        return;
    b.state = state;
    // Forgetting the hot button makes the next hover pass treat it as newly entered, and clearing
    // pressedButton_ keeps a later release from sending its command.
    if (index == hotButton_) {
        hotButton_ = -1;
        pressedButton_ = -1;
    }
    draw(index, false, buttonAtCursor() == index ? FrameStyle::Raised : FrameStyle::Flat);
}

void Toolbar::redrawButton(int index)
{
    if (validIndex(index))
        draw(index, false, FrameStyle::Flat);
}

// Moves the highlight from hotButton_ to the button under the cursor. With force the work is done
// even if that button is unchanged, which is needed after a menu or command; redrawPicture also
// puts a shifted picture back to normal.
void Toolbar::trackToolbarHover(bool redrawPicture, bool force)
{
    int hit = buttonAtCursor();
    // Away from the buttons hit is 11 and hotButton_ is -1, so this test does not return; the pass
    // then draws nothing and leaves the timer stopped.
    if (hit == hotButton_ && !force)
        return;
    if (hotButton_ != -1)
        draw(hotButton_, false, FrameStyle::Flat);
    // While one button is held down no other lights up, but coming back to the held one shows it
    // sunken again. pressedButton_ is -1 when nothing is held, which never equals kNoButton, so
    // draw is not reached with 11.
    if (hit == kNoButton || pressedButton_ != -1 || !buttons_[std::size_t(hit)].enabled()) {
        if (hit == pressedButton_) {
            draw(hit, true, FrameStyle::Sunken);
            startTimer();
        } else {
            stopTimer();
        }
    } else {
        ButtonLook& look = looks_[std::size_t(hit)];
        draw(hit, redrawPicture ? false : look.picturePressed, FrameStyle::Raised);
        startTimer();
    }
    hotButton_ = hit == kNoButton ? -1 : hit;
}

// A tick repeats the hover check without a mouse move, so a button goes flat even when the cursor
// has left without one.
void Toolbar::hoverTick()
{
    if (!host_.mouseSelecting() && hoverTimer_ && !menuTracking_)
        trackToolbarHover(false, false);
}

void Toolbar::mouseMove()
{
    if (host_.mouseSelecting() || menuTracking_)
        return;
    trackToolbarHover(false, false);
    host_.setCursorShape(cursorShape());
}

ToolbarCursor Toolbar::cursorShape() const
{
    if (buttonCaptured_)
        return ToolbarCursor::PressingHand;
    int hit = buttonAtCursor();
    if (hit == kNoButton || !buttons_[std::size_t(hit)].enabled())
        return ToolbarCursor::Arrow;
    return ToolbarCursor::PointingHand;
}

void Toolbar::leftButtonDown()
{
    if (host_.mouseSelecting())
        return;
    int hit = buttonAtCursor();
    if (hit == kNoButton || !buttons_[std::size_t(hit)].enabled())
        return;
    if (hit == dropdownDismissedBy_) {
        // The click that closed this button's own menu does not open it again.
        dropdownDismissedBy_ = -1;
        return;
    }
    if (hotButton_ != -1 && hotButton_ != hit)
        draw(hotButton_, false, FrameStyle::Flat);
    draw(hit, true, FrameStyle::Sunken);
    pressedButton_ = hotButton_ = hit;
    // These buttons return before the capture is taken, so the release that follows finds
    // buttonCaptured_ false and sends no command.
    if (hit == kSearchMethodButton || hit == kCharCodeButton) {
        openDropdown(hit);
        return;
    }
    if (buttonCaptured_)
        return;
    buttonCaptured_ = true;
    host_.captureMouse(true);
    host_.setCursorShape(ToolbarCursor::PressingHand);
}

void Toolbar::openDropdown(int index)
{
    // Keeps ticks and mouse moves from changing the highlight while the menu is open.
    menuTracking_ = true;
    bool pressedDuringMenu = host_.runDropdownMenu(index);
    if (pressedDuringMenu && buttonAtCursor() == index)
        dropdownDismissedBy_ = index;
    menuTracking_ = false;
    // Must come before the hover pass, which would otherwise draw the button sunken again.
    pressedButton_ = -1;
    trackToolbarHover(true, true);
}

void Toolbar::leftButtonUp()
{
    if (host_.mouseSelecting())
        return;
    int hit = buttonAtCursor();
    // The capture is given back before the command is sent, so the command does not run with the
    // mouse still held.
    if (buttonCaptured_)
        host_.captureMouse(false);
    if (hit != kNoButton) {
        // Releasing over another button sends nothing: the press and the release must meet on the
        // same one.
        if (hit == pressedButton_ && buttonCaptured_) {
            menuTracking_ = true;
            host_.sendCommand(buttons_[std::size_t(hit)].command);
            menuTracking_ = false;
        }
        if (buttonCaptured_) {
            pressedButton_ = -1;
            // The command may have disabled buttons or moved the mouse away.
            trackToolbarHover(true, true);
        } else {
            pressedButton_ = -1;
            return;
        }
    }
    buttonCaptured_ = false;
    pressedButton_ = -1;
}

void Toolbar::tooltipShown(int index)
{
    if (validIndex(index))
        host_.showCommandHelp(buttons_[std::size_t(index)].command);
}

void Toolbar::tooltipHidden() { host_.setStatusHelpText(" "); }

} // namespace kx
