/*
 * Gives the toolbar logic in toolbar_ its Qt side: mouse and timer events go in, and pictures,
 * cursor shapes, tooltips and drop-down menus come out. Painting reads each button's rectangle and
 * look from toolbar_, so its layout must be current first. A drop-down runs in a nested event
 * loop, during which the event filter and mousePressEvent only note presses on the strip;
 * pressAfterMenus carries them out once the menu has gone.
 */
#include "shell/qt/toolbar_strip.h"

#include "platform/qt/artwork.h"
#include "platform/qt/hand_cursors.h"

#include <QCursor>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

namespace kx {

namespace {

const QColor kDarkGrey(128, 128, 128);
const QColor kLightGrey(192, 192, 192);
const QColor kWhite(255, 255, 255);

// A button's right and bottom are its last pixels, as QRect's two-point constructor expects: left
// 10 and right 33 make a width of 24.
QRect toQRect(const ToolbarRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)); }

void drawFrame(QPainter& p, const ToolbarRect& r, FrameStyle style)
{
    // Any style but raised and sunken keeps the strip's own light grey on all four sides, so its
    // frame blends into the background.
    QColor topLeft = kLightGrey, bottomRight = kLightGrey;
    if (style == FrameStyle::Raised)
        topLeft = kWhite, bottomRight = kDarkGrey;
    else if (style == FrameStyle::Sunken)
        topLeft = kDarkGrey, bottomRight = kWhite;
    p.setPen(topLeft);
    p.drawLine(r.left, r.top, r.right, r.top);
    p.drawLine(r.left, r.top, r.left, r.bottom);
    p.setPen(bottomRight);
    p.drawLine(r.left, r.bottom, r.right, r.bottom);
    p.drawLine(r.right, r.top, r.right, r.bottom);
}

} // namespace

ToolbarStrip::ToolbarStrip(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kStripHeight);
    setMouseTracking(true);
    // paintEvent covers every pixel of the strip, so Qt need not erase the background first, which
    // could flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hoverTimer_.setInterval(kHoverTimerMs);
    connect(&hoverTimer_, &QTimer::timeout, this, [this] {
        toolbar_.hoverTick();
        // The pointer can leave a button without a move event reaching the strip, so the tick
        // checks the tooltip too.
        if (tooltipButton_ != -1 && toolbar_.buttonAtCursor() != tooltipButton_)
            hideTooltip();
    });
    toolbar_.layout(width());
}

void ToolbarStrip::setButtonEnabled(int index, bool enabled)
{
    toolbar_.setButtonEnabled(index, enabled);
    // The button under a resting pointer may be the one that changed, and no mouse move would come
    // to refresh the cursor.
    if (underMouse())
        setCursorShape(toolbar_.cursorShape());
}

void ToolbarStrip::redrawButton(int index) { toolbar_.redrawButton(index); }

void ToolbarStrip::setSearchMethod(int method)
{
    searchMethod_ = method;
    toolbar_.redrawButton(kSearchMethodButton);
}

void ToolbarStrip::setCharCodeMode(int mode)
{
    charCodeMode_ = mode;
    toolbar_.redrawButton(kCharCodeButton);
}

void ToolbarStrip::setDropdownMenu(int index, QMenu* menu)
{
    // Any other index is ignored. A button left without a menu makes runDropdownMenu return false.
    if (index == kSearchMethodButton || index == kCharCodeButton)
        menus_[std::size_t(index)] = menu;
}

QRect ToolbarStrip::searchBoxGeometry() const
{
    // Unlike a button's, the box's right and bottom edges lie outside it.
    const ToolbarRect r = toolbar_.searchBoxRect();
    // Left 300 and right 480 give a width of 180, covering columns 300 to 479.
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QRect ToolbarStrip::buttonGeometry(int index) const { return toQRect(toolbar_.button(index).rect); }

void ToolbarStrip::cursorPosition(int& x, int& y) const
{
    // Read live and not from an event, so it also holds on a timer tick. Outside the strip the
    // result can be negative or beyond its size.
    QPoint p = mapFromGlobal(QCursor::pos());
    x = p.x();
    y = p.y();
}

void ToolbarStrip::buttonChanged(int index) { update(buttonGeometry(index)); }

void ToolbarStrip::captureMouse(bool)
{
    // Qt already keeps the mouse with the widget that took the press until
    // it is released, which is all the capture is for.
}

void ToolbarStrip::setCursorShape(ToolbarCursor cursor)
{
    switch (cursor) {
    case ToolbarCursor::Arrow: setCursor(Qt::ArrowCursor); break;
    case ToolbarCursor::PointingHand: setCursor(pointingHandCursor()); break;
    case ToolbarCursor::PressingHand: setCursor(pressingHandCursor()); break;
    }
}

// Shows the button's menu and returns only when it has closed, telling whether the left button was
// pressed meanwhile. The event filter gathers that answer, so the flags are reset before exec.
bool ToolbarStrip::runDropdownMenu(int index)
{
    QMenu* menu = menus_[std::size_t(index)];
    if (!menu)
        return false;
    hideTooltip();
    const ToolbarRect& b = toolbar_.button(index).rect;
    QPoint topLeft = mapToGlobal(QPoint(b.left, b.top));
    QPoint bottomRight = mapToGlobal(QPoint(b.right, b.bottom));
    QScreen* s = screen();
    QRect screenRect = s ? s->geometry() : QRect(0, 0, 1280, 1024);
    // Placement is worked out against the screen's own left edge.
    ToolbarRect onScreen{topLeft.x() - screenRect.x(), topLeft.y() - screenRect.y(), bottomRight.x() - screenRect.x(),
                         bottomRight.y() - screenRect.y()};
    // On a screen that starts at x 1920, a button at global 2000 is placed as 80; the 1920 is
    // added back when the menu is shown.
    MenuPlacement place = dropdownPlacement(onScreen, screenRect.width());
    int x = place.x;
    // Here place.x is where the menu's right edge belongs: 1900 with a menu 200 wide starts it at
    // 1700.
    if (place.rightAligned)
        x -= menu->sizeHint().width();
    pressedDuringMenu_ = false;
    runningMenu_ = index;
    // The menus are shared: each run starts with presses handed on.
    menu->setAttribute(Qt::WA_NoMouseReplay, false);
    menu->installEventFilter(this);
    // Timer, paint and mouse handlers of the strip can run inside this call, so they must cope
    // with an open menu.
    menu->exec(QPoint(screenRect.x() + x, screenRect.y() + place.y));
    menu->removeEventFilter(this);
    runningMenu_ = -1;
    return pressedDuringMenu_;
}

// While a menu is open it receives presses made outside it as well, so they are seen here first.
// The event is passed on, and the menu still closes itself in its usual way.
bool ToolbarStrip::eventFilter(QObject* watched, QEvent* event)
{
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu && runningMenu_ != -1 && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            pressedDuringMenu_ = true;
            const QPoint global = mouse->globalPosition().toPoint();
            const QPoint local = mapFromGlobal(global);
            const int hit = toolbar_.buttonAt(local.x(), local.y());
            // A press on a button closes the menu and is taken here, once the
            // menu has gone: the button's own closes it only; another acts.
            // Qt does not hand it on as well (not every platform would).
            if (!menu->geometry().contains(global) && hit != kNoButton) {
                menu->setAttribute(Qt::WA_NoMouseReplay);
                // The press is only noted, because exec has not returned yet. For the menu's own
                // button the time is kept too, so that mousePressEvent can recognise the same
                // click if it arrives again.
                if (hit == runningMenu_) {
                    closedByOwnButton_ = true;
                    closingPressTime_ = mouse->timestamp();
                } else {
                    pressWhileMenuOpen_ = true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ToolbarStrip::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int hit = toolbar_.buttonAtCursor();
        if (hit == kNoButton || toolbar_.menuTracking()) {
            hideTooltip();
        } else {
            QToolTip::showText(help->globalPos(), QString::fromUtf8(toolbarTooltip(hit)), this, buttonGeometry(hit));
            // Repeated tooltip events over one button tell toolbar_ only once.
            if (tooltipButton_ != hit) {
                tooltipButton_ = hit;
                toolbar_.tooltipShown(hit);
            }
        }
        return true;
    }
    return QWidget::event(event);
}

void ToolbarStrip::hideTooltip()
{
    if (tooltipButton_ == -1)
        return;
    // -1 means that no tooltip is up; with the check above, toolbar_ hears of each hiding once.
    tooltipButton_ = -1;
    QToolTip::hideText();
    toolbar_.tooltipHidden();
}

void ToolbarStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int right = width() - 1;
    p.setPen(kDarkGrey);
    p.drawLine(0, 0, right, 0);
    p.setPen(kWhite);
    p.drawLine(0, 1, right, 1);
    p.fillRect(QRect(0, 2, width(), kStripHeight - 2), kLightGrey);
    const QPixmap& bitmap = toolbarBitmap();
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        const ToolbarButton& b = toolbar_.button(i);
        const ButtonLook& look = toolbar_.look(i);
        PicturePlacement pic = buttonPicture(b, i, look.picturePressed, searchMethod_, charCodeMode_);
        p.drawPixmap(pic.destX, pic.destY, pic.source.sheet == PictureSheet::CharCodes ? charCodeBitmap() : bitmap,
                     pic.source.x, pic.source.y, pic.source.width, pic.source.height);
        drawFrame(p, b.rect, look.frame);
        if (separatorAfter(i)) {
            p.setPen(kDarkGrey);
            // A button ending at x 50 gets a dark line at 54 and a white one at 55. drawLine
            // includes its end point, hence the bottom less one.
            p.drawLine(b.rect.right + 4, kSeparatorTop, b.rect.right + 4, kSeparatorBottom - 1);
            p.setPen(kWhite);
            p.drawLine(b.rect.right + 5, kSeparatorTop, b.rect.right + 5, kSeparatorBottom - 1);
        }
    }
}

void ToolbarStrip::resizeEvent(QResizeEvent*)
{
    // The layout comes before the signal, so whoever handles layoutChanged reads the new geometry.
    toolbar_.layout(width());
    update();
    emit layoutChanged();
}

void ToolbarStrip::mouseMoveEvent(QMouseEvent*)
{
    toolbar_.mouseMove();
    if (tooltipButton_ != -1 && toolbar_.buttonAtCursor() != tooltipButton_)
        hideTooltip();
}

void ToolbarStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    hideTooltip();
    if (closingPressTime_ != 0 && event->timestamp() == closingPressTime_)
        return; // Qt handing on the click that closed a menu: already taken
    // This arrives inside the menu's event loop, where leftButtonDown must not be entered a second
    // time; the press waits for pressAfterMenus.
    if (toolbar_.menuTracking()) {
        pressWhileMenuOpen_ = true;
        return;
    }
    toolbar_.leftButtonDown();
    // leftButtonDown may have run a whole menu by now, so the flags are looked at only after it
    // returns.
    pressAfterMenus();
}

void ToolbarStrip::pressAfterMenus()
{
    // Each press that closed a menu is taken now; it may open the other menu.
    while (closedByOwnButton_ || pressWhileMenuOpen_) {
        // Cleared before the press is carried out, since that may open another menu whose closing
        // press sets them again. The loop ends when a press leaves both clear.
        closedByOwnButton_ = false;
        pressWhileMenuOpen_ = false;
        toolbar_.leftButtonDown();
        // The release of that click may go to the menu's window, which held
        // the pointer, and never come here: the click counts as made.
        if (toolbar_.buttonCaptured()) {
            toolbar_.leftButtonUp();
            setCursorShape(toolbar_.cursorShape());
        }
    }
}

void ToolbarStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || toolbar_.menuTracking())
        return;
    toolbar_.leftButtonUp();
    if (!toolbar_.menuTracking())
        setCursorShape(toolbar_.cursorShape());
}

void ToolbarStrip::leaveEvent(QEvent*)
{
    hideTooltip();
    // With a menu open or a button held, leaving the strip does not end the hover state, as the
    // pointer may just be moving into the menu.
    if (!toolbar_.menuTracking() && !toolbar_.buttonCaptured())
        toolbar_.trackToolbarHover(false, false);
}

} // namespace kx
