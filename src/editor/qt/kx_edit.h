#pragma once
// KXEdit, the hex view window: turns Qt's events into the view's input
// logic, keeps the backing image that every repaint draws into, and draws
// the blinking, inverted caret over it.

#include "editor/view_wheel.h"
#include "platform/qt/qt_canvas.h"
#include "view/view_font.h"
#include "view/view_surface.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>

#include <functional>

class QMenu;

namespace kx {

struct Editor;

class KXEdit : public QAbstractScrollArea, public ViewSurface {
    Q_OBJECT
public:
    explicit KXEdit(Editor& ed, QWidget* parent = nullptr);
    ~KXEdit() override;

    // Makes the font from a description and puts it on the view.
    void applyFont(const ViewFont& description);
    const QFont& viewQFont() const { return glyphs_.font(); }
    // Fills the context menu with its entries, each carrying its command as
    // data; the window that owns the commands supplies it. Without one the
    // view opens no menu.
    void setContextMenuFiller(std::function<void(QMenu&)> fill) { fillContextMenu_ = std::move(fill); }
    // The caret as drawn: its rectangle, whether it is there and shown now.
    QRect caretRect() const;
    bool caretDrawn() const { return caretExists_ && caretShown_; }
    const QImage& backingImage() const { return image_; }
    // A frame of the display: the paint it asks for lets a waiting
    // auto-scroll step follow. While a step waits, the frame clock calls it
    // at the screen's refresh rate (or the interval set here).
    void presentFrame();
    void setFrameInterval(int milliseconds);
    bool autoScrollWaiting() const { return autoScrollWaiting_; }

    // ViewSurface
    void paint(repaint::Kind kind) override;
    void placeCaret() override;
    void createCaret() override;
    void destroyCaret() override;
    void showCaret(bool shown) override;
    void setVerticalScroll(const ScrollBarState& bar) override;
    void setVerticalPosition(std::int32_t position) override;
    void setHorizontalScroll(const ScrollBarState& bar) override;
    void takeFocus() override;
    void invalidate() override;
    std::int32_t mainWidthForClientWidth(std::int32_t clientWidth) const override;
    std::int32_t verticalScrollBarWidth() const override;
    void setMainWindowWidth(std::int32_t width) override;

signals:
    // The accelerator table in force changed (105 focused, 108 not).
    void acceleratorsChanged(int table);
    // A context-menu item was chosen; the main window carries it out.
    void commandChosen(int command);
    // The mouse or the keys reached a context-menu item (0: none, the menu
    // closed); the main window shows its help.
    void commandHovered(int command);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void scrollContentsBy(int, int) override {}

private:
    void typeText(const QString& text);
    void autoScrollStep();
    void trackPointer(const QMouseEvent* event);
    void waitForFrame();
    void verticalAction(int action);
    void horizontalAction(int action);
    bool ensureImage();
    void repaintAll();
    void updateCaretArea();

    Editor& ed_;
    GlyphCache glyphs_;
    QImage image_;
    bool imageStale_ = true; // the next paint erases and draws every row
    bool caretExists_ = false;
    bool caretShown_ = false;
    bool blinkOn_ = true;
    QRect drawnCaret_;
    QTimer blink_;
    std::function<void(QMenu&)> fillContextMenu_;
    QTimer frameClock_;
    bool frameIntervalFixed_ = false;
    bool frameDue_ = false;          // the next paint is a frame of the clock
    bool autoScrollWaiting_ = false; // a step follows the next frame
    QPoint pointer_;                 // from the view's last mouse event
    WheelAccumulator wheel_;
    Qt::MouseButtons buttons_;
};

} // namespace kx
