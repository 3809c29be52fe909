#include "editor/qt/kx_edit.h"

#include "editor/editor.h"
#include "editor/view_input.h"
#include "editor/view_wheel.h"
#include "view/caret_selection.h"
#include "view/qt/qt_view_font.h"
#include "view/view_font_metrics.h"
#include "view/view_painter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleHints>

namespace kx {
namespace {

const QEvent::Type kAutoScrollEvent = QEvent::Type(QEvent::User + kAutoScrollMessage);
// A frame at 60 Hz, for a screen that does not tell its rate.
constexpr int kFallbackFrameMs = 16;

ViewKey viewKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Left: return ViewKey::Left;
    case Qt::Key_Right: return ViewKey::Right;
    case Qt::Key_Up: return ViewKey::Up;
    case Qt::Key_Down: return ViewKey::Down;
    case Qt::Key_PageUp: return ViewKey::PageUp;
    case Qt::Key_PageDown: return ViewKey::PageDown;
    case Qt::Key_Home: return ViewKey::Home;
    case Qt::Key_End: return ViewKey::End;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return ViewKey::Tab;
    case Qt::Key_Insert: return ViewKey::Insert;
    case Qt::Key_Delete: return ViewKey::Delete;
    case Qt::Key_Backspace: return ViewKey::Backspace;
    default: return ViewKey::Other;
    }
}

ScrollAction scrollActionOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return ScrollAction::LineBack;
    case QAbstractSlider::SliderSingleStepAdd: return ScrollAction::LineForward;
    case QAbstractSlider::SliderPageStepSub: return ScrollAction::PageBack;
    case QAbstractSlider::SliderPageStepAdd: return ScrollAction::PageForward;
    case QAbstractSlider::SliderMove: return ScrollAction::Track;
    default: return ScrollAction::Other;
    }
}

// A scroll range as the view states it (0 ... maximum with a page) in Qt's
// terms, where the maximum is the last position the thumb can take. The
// range change is not blocked: the scroll area shows and hides the bar by it.
void applyBar(QScrollBar* bar, const ScrollBarState& s)
{
    const int last = s.page > 0 ? std::max(0, s.maximum - s.page + 1) : s.maximum;
    bar->setRange(0, last);
    bar->setPageStep(std::max(s.page, 1));
    bar->setSingleStep(1);
    bar->setValue(s.position);
}

} // namespace

KXEdit::KXEdit(Editor& ed, QWidget* parent) : QAbstractScrollArea(parent), ed_(ed)
{
    setObjectName(QStringLiteral("KXEdit"));
    // The first click only focuses the view, so Qt must not focus it on a press.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::ArrowCursor);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &KXEdit::verticalAction);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, &KXEdit::horizontalAction);
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);

    connect(&frameClock_, &QTimer::timeout, this, &KXEdit::presentFrame);

    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    blink_.setInterval(flash > 0 ? flash / 2 : 0);
    connect(&blink_, &QTimer::timeout, this, [this] {
        blinkOn_ = !blinkOn_;
        viewport()->update(caretRect());
    });

    // While the view is being made it is not yet the editor's surface: the
    // refresh, the scroll bars and the fit wait for the first size and focus.
    ed_.view.caretVisible = true;
    applyFont(ed_.viewFont);
    ed_.surface = this;
}

KXEdit::~KXEdit()
{
    if (ed_.surface == this)
        ed_.surface = nullptr;
}

void KXEdit::applyFont(const ViewFont& description)
{
    ViewFont d = description;
    d.outPrecision = 1;
    const QFont font = makeViewQFont(d);
    glyphs_.setFont(font);
    applyViewFont(ed_, QtFontMeasure(font));
    imageStale_ = true;
    viewport()->update();
}

QRect KXEdit::caretRect() const
{
    const PixelPoint p = caretPosition(ed_);
    const CaretShape s = caretShape(ed_);
    return QRect(p.x, p.y, s.width, s.height);
}

bool KXEdit::ensureImage()
{
    const qreal dpr = viewport()->devicePixelRatioF();
    const QSize size = viewport()->size() * dpr;
    if (size.isEmpty())
        return false;
    if (image_.size() != size) {
        image_ = QImage(size, QImage::Format_RGB32);
        image_.setDevicePixelRatio(dpr);
        imageStale_ = true;
    }
    return true;
}

void KXEdit::repaintAll()
{
    image_.fill(Qt::white);
    QPainter painter(&image_);
    QtCanvas canvas(painter, glyphs_, ed_.metrics.lineHeight);
    paintView(ed_, canvas);
    imageStale_ = false;
}

void KXEdit::paint(repaint::Kind kind)
{
    if (paintForKind(ed_, kind).what == KindPaint::None)
        return;
    if (!ensureImage() || imageStale_) {
        viewport()->update(); // the next paint draws everything anyway
        return;
    }
    PixelRect dirty;
    {
        QPainter painter(&image_);
        QtCanvas canvas(painter, glyphs_, ed_.metrics.lineHeight);
        paintKind(ed_, canvas, kind);
        dirty = canvas.dirty();
    }
    viewport()->update(QRect(dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top));
}

void KXEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (!ensureImage()) {
        painter.fillRect(viewport()->rect(), Qt::white);
        return;
    }
    if (imageStale_)
        repaintAll();
    painter.drawImage(0, 0, image_);
    drawnCaret_ = caretRect();
    if (caretDrawn() && blinkOn_) {
        // A system caret inverts what lies beneath it.
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(drawnCaret_, Qt::white);
    }
    // The waiting auto-scroll step follows the frame just painted, so a drag
    // scrolls one step per frame however fast the machine is.
    if (frameDue_) {
        frameDue_ = false;
        if (autoScrollWaiting_) {
            autoScrollWaiting_ = false;
            QCoreApplication::postEvent(this, new QEvent(kAutoScrollEvent));
        }
    }
}

void KXEdit::updateCaretArea()
{
    viewport()->update(drawnCaret_);
    drawnCaret_ = caretRect();
    viewport()->update(drawnCaret_);
}

void KXEdit::placeCaret()
{
    blinkOn_ = true;
    if (caretExists_ && blink_.interval() > 0)
        blink_.start();
    updateCaretArea();
}

void KXEdit::createCaret()
{
    caretExists_ = true;
    caretShown_ = false;
    blinkOn_ = true;
    updateCaretArea();
}

void KXEdit::destroyCaret()
{
    caretExists_ = false;
    caretShown_ = false;
    blink_.stop();
    updateCaretArea();
}

void KXEdit::showCaret(bool shown)
{
    if (!caretExists_)
        return;
    caretShown_ = shown;
    blinkOn_ = true;
    if (shown && blink_.interval() > 0)
        blink_.start();
    updateCaretArea();
}

void KXEdit::setVerticalScroll(const ScrollBarState& bar) { applyBar(verticalScrollBar(), bar); }

void KXEdit::setVerticalPosition(std::int32_t position)
{
    const QSignalBlocker block(verticalScrollBar());
    verticalScrollBar()->setValue(position);
}

void KXEdit::setHorizontalScroll(const ScrollBarState& bar) { applyBar(horizontalScrollBar(), bar); }

void KXEdit::takeFocus()
{
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void KXEdit::invalidate()
{
    imageStale_ = true;
    viewport()->update();
}

std::int32_t KXEdit::mainWidthForClientWidth(std::int32_t clientWidth) const
{
    const QWidget* win = window();
    // Also while the window is not yet shown: the bar counts when the area will show it.
    const int bar = verticalScrollBar()->isVisibleTo(this) ? verticalScrollBar()->width() : 0;
    return clientWidth + (win->width() - viewport()->width() - bar);
}

std::int32_t KXEdit::verticalScrollBarWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
}

void KXEdit::setMainWindowWidth(std::int32_t width)
{
    QWidget* win = window();
    if (win == this)
        return;
    // Asked from inside the view's own size change: resizing now would size
    // the view again before this change is done, which then ends with the
    // old width. The window is resized once this change is over.
    QTimer::singleShot(0, win, [win, width] {
        if (!win->isMaximized())
            win->resize(width, win->height());
    });
}

void KXEdit::verticalAction(int action)
{
    viewVerticalScroll(ed_, scrollActionOf(action), verticalScrollBar()->sliderPosition());
    verticalScrollBar()->setSliderPosition(ed_.view.topRow);
}

void KXEdit::horizontalAction(int action)
{
    viewHorizontalScroll(ed_, scrollActionOf(action), horizontalScrollBar()->sliderPosition());
    horizontalScrollBar()->setSliderPosition(ed_.view.firstColumn);
}

bool KXEdit::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift+F10 asks for the context menu as the Menu key does.
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, caretRect().bottomLeft(),
                                   viewport()->mapToGlobal(caretRect().bottomLeft()), key->modifiers());
            QAbstractScrollArea::event(&menu);
            return true;
        }
        // Tab switches panes here instead of moving the focus.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
        break;
    }
    case QEvent::ShortcutOverride: {
        // The view's own keys reach it before any shortcut; the accelerator
        // keys (Ctrl with a letter, function keys, Alt) stay shortcuts.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrlOrAlt = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (viewKeyOf(key->key()) != ViewKey::Other || (!ctrlOrAlt && !key->text().isEmpty())) {
            event->accept();
            return true;
        }
        break;
    }
    default:
        if (event->type() == kAutoScrollEvent) {
            autoScrollStep();
            return true;
        }
        break;
    }
    return QAbstractScrollArea::event(event);
}

void KXEdit::typeText(const QString& text)
{
    viewTypeText(ed_, std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

void KXEdit::keyPressEvent(QKeyEvent* event)
{
    const ViewKey key = viewKeyOf(event->key());
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Alt without Ctrl makes a system key, which belongs to the menus: it
    // neither moves the caret nor types.
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    viewKeyDown(ed_, key, mods & Qt::ControlModifier, mods & Qt::ShiftModifier);
    // The character that follows the key; Delete brings none, and a Ctrl
    // combination is a command, never a character (its control code would
    // land in the document).
    if (key != ViewKey::Delete && !(mods & Qt::ControlModifier) && !event->text().isEmpty())
        typeText(event->text());
    event->accept();
}

void KXEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty())
        typeText(event->commitString());
    event->accept();
}

QVariant KXEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return caretRect();
    case Qt::ImFont: return viewQFont();
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void KXEdit::mousePressEvent(QMouseEvent* event)
{
    trackPointer(event);
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        viewLeftButtonDown(ed_, std::max(pos.x(), 0), std::max(pos.y(), 0), event->modifiers() & Qt::ShiftModifier);
    else if (event->button() == Qt::RightButton)
        viewRightButtonDown(ed_);
    event->accept();
}

void KXEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second click is just another press.
    mousePressEvent(event);
}

void KXEdit::trackPointer(const QMouseEvent* event)
{
    // The view holds the pointer while a button is down, so its last event
    // tells where the pointer is and which buttons are held.
    pointer_ = event->position().toPoint();
    buttons_ = event->buttons();
}

void KXEdit::mouseMoveEvent(QMouseEvent* event)
{
    trackPointer(event);
    if (viewDragStep(ed_, pointer_.x(), pointer_.y(), buttons_ & Qt::LeftButton, false))
        waitForFrame();
    event->accept();
}

void KXEdit::waitForFrame()
{
    autoScrollWaiting_ = true;
    if (!frameClock_.isActive()) {
        if (!frameIntervalFixed_) {
            const qreal rate = screen() ? screen()->refreshRate() : 0;
            frameClock_.setInterval(rate >= 1 ? std::max(1, qRound(1000.0 / rate)) : kFallbackFrameMs);
        }
        frameClock_.start();
    }
}

void KXEdit::presentFrame()
{
    if (!autoScrollWaiting_) {
        frameClock_.stop();
        return;
    }
    frameDue_ = true;
    viewport()->update();
}

void KXEdit::setFrameInterval(int milliseconds)
{
    frameIntervalFixed_ = true;
    frameClock_.setInterval(milliseconds);
}

void KXEdit::autoScrollStep()
{
    if (viewDragStep(ed_, pointer_.x(), pointer_.y(), buttons_ & Qt::LeftButton, true))
        waitForFrame();
}

void KXEdit::mouseReleaseEvent(QMouseEvent* event)
{
    trackPointer(event);
    if (event->button() == Qt::LeftButton) {
        viewLeftButtonUp(ed_);
        autoScrollWaiting_ = false;
    }
    event->accept();
}

void KXEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!contextMenuWanted(ed_) || !fillContextMenu_) {
        event->ignore();
        return;
    }
    QMenu menu(this);
    fillContextMenu_(menu);
    // Asked for by the keyboard, the menu opens at the caret.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(caretRect().bottomLeft())
                                                                     : event->globalPos();
    connect(&menu, &QMenu::hovered, this, [this](QAction* a) { emit commandHovered(a->data().toInt()); });
    QAction* chosen = menu.exec(at);
    emit commandHovered(0);
    const int command = chosen ? chosen->data().toInt() : 0;
    // A submenu lent by the main menu stays the main menu's.
    for (QAction* a : menu.actions())
        if (a->menu())
            a->setMenu(static_cast<QMenu*>(nullptr));
    if (command)
        emit commandChosen(command);
}

void KXEdit::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // A pop-up menu of the view takes no focus from it, as a menu loop would not.
    if (event->reason() == Qt::PopupFocusReason && ed_.view.viewFocused)
        return;
    viewFocusGained(ed_, QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    emit acceleratorsChanged(kViewAccelerators);
}

void KXEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    viewFocusLost(ed_);
    emit acceleratorsChanged(kOtherAccelerators);
}

void KXEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    ensureImage();
    viewSizeChanged(ed_, viewport()->width(), viewport()->height());
}

void KXEdit::wheelEvent(QWheelEvent* event)
{
    const WheelTurn turn{event->angleDelta().x(), event->angleDelta().y(), event->pixelDelta().x(),
                         event->pixelDelta().y(), bool(event->modifiers() & Qt::ShiftModifier)};
    const auto& x = ed_.metrics.columnX;
    viewWheelScroll(ed_, wheel_.add(turn, QApplication::wheelScrollLines(), ed_.metrics.lineHeight, x[1] - x[0]));
    verticalScrollBar()->setSliderPosition(ed_.view.topRow);
    horizontalScrollBar()->setSliderPosition(ed_.view.firstColumn);
    event->accept();
}

bool KXEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel over the scroll bars scrolls as over the rows, by the same
    // steps.
    if (event->type() == QEvent::Wheel && (watched == verticalScrollBar() || watched == horizontalScrollBar())) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace kx
