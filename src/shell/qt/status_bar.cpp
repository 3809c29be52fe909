/*
 * Lays out, paints and tracks the mouse over the four parts of the status bar. The right edges in
 * edges_ are the one source of the layout: partRect turns them into rectangles for painting and
 * for partial repaints, and overModePart has statusPartAt look up the same edges for the mouse. A
 * press on the last part only emits modePartClicked; its text and colours change when setModePart
 * is called.
 */
#include "shell/qt/status_bar.h"

#include "platform/qt/hand_cursors.h"
#include "shell/frame_layout.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kx {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    // Without tracking, moves would arrive only while a button is held, and the hand cursor would
    // not appear on hovering.
    setMouseTracking(true);
    setAutoFillBackground(true);
}

int StatusBar::preferredHeight() const { return fontMetrics().height() + 8; }

StatusPartWidths StatusBar::partWidths() const
{
    // A plain part's text starts 2 + 3 pixels in and ends 2 before its edge;
    // the mode text is centred.
    constexpr int kTextMargins = 8;
    const QFontMetrics fm = fontMetrics();
    const auto advance = [&](std::string_view text) {
        return fm.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
    };
    // The default widths act as minimums: a longest text of 90 pixels asks for 98 and replaces a
    // default only if that is smaller.
    StatusPartWidths w;
    w.position = std::max(w.position, advance(kLongestPositionText) + kTextMargins);
    w.size = std::max(w.size, advance(kLongestSizeText) + kTextMargins);
    // The part is sized for the widest of the three texts, so a change of mode needs no new edges.
    for (InputMode mode : {InputMode::Overwrite, InputMode::Insert, InputMode::EditProhibited})
        w.mode = std::max(w.mode, advance(modePartText(mode)) + kTextMargins);
    return w;
}

void StatusBar::setPartEdges(const std::array<int, 4>& edges)
{
    if (edges == edges_)
        return;
    edges_ = edges;
    // One moved edge changes the rectangles on both sides of it, so the whole bar is repainted.
    update();
}

void StatusBar::setPartText(int part, const QString& text)
{
    // The part must be 0 to 3, as it indexes the arrays unchecked. An equal text returns early and
    // costs no repaint.
    if (texts_[std::size_t(part)] == text)
        return;
    texts_[std::size_t(part)] = text;
    update(partRect(part));
}

void StatusBar::setModePart(InputMode mode)
{
    // Each mode has a text of its own: a new mode repaints the part with it.
    mode_ = mode;
    setPartText(3, QString::fromUtf8(modePartText(mode)));
}

QRect StatusBar::partRect(int part) const
{
    // Both ends are inclusive. With edges 100 and 200, part 0 covers 0 to 100 and part 1 covers
    // 102 to 200, with column 101 left as the gap.
    const int left = part == 0 ? 0 : edges_[std::size_t(part - 1)] + 2;
    const int right = edges_[std::size_t(part)];
    return QRect(QPoint(left, 2), QPoint(right, height() - 1));
}

void StatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int part = 0; part < 4; ++part) {
        const QRect r = partRect(part);
        // Before any edges are set, parts 1 to 3 run from 2 to 0, a width of -1, and are skipped.
        if (r.width() <= 0)
            continue;
        if (part == 3) {
            const ModePartColours c = modePartColours(mode_);
            const QColor fg =
                c.highlightText ? palette().color(QPalette::HighlightedText) : QColor(c.text.r, c.text.g, c.text.b);
            p.fillRect(r, QColor(c.background.r, c.background.g, c.background.b));
            const QSize extent = p.fontMetrics().size(Qt::TextSingleLine, texts_[3]);
            // In a part 40 pixels wide, a text of 50 starts 5 pixels left of it; the clip below
            // keeps the overhang off the neighbouring part.
            const int x = r.left() + (r.width() - extent.width()) / 2;
            const int y = r.top() + (r.height() - extent.height()) / 2;
            p.setPen(fg);
            p.setClipRect(r);
            p.drawText(QRect(QPoint(x, y), extent), Qt::AlignLeft | Qt::AlignTop, texts_[3]);
            p.setClipping(false);
            continue;
        }
        if (part != 0) {
            // A sunken frame around the plain parts.
            p.setPen(palette().color(QPalette::Dark));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(palette().color(QPalette::Light));
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        }
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   texts_[std::size_t(part)]);
    }
}

bool StatusBar::overModePart(const QPoint& p) const
{
    // statusPartAt looks at x alone, so the height is checked here; a drag with the button held
    // can report points outside the bar.
    return p.y() >= 0 && p.y() < height() && statusPartAt(edges_, p.x()) == 3;
}

void StatusBar::followCursor(const QPoint& p, bool pressing)
{
    if (overModePart(p))
        setCursor(pressing ? pressingHandCursor() : pointingHandCursor());
    else
        unsetCursor();
}

void StatusBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && overModePart(event->position().toPoint())) {
        followCursor(event->position().toPoint(), true);
        emit modePartClicked();
    }
    QWidget::mousePressEvent(event);
}

void StatusBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click toggles again, as a press does.
    mousePressEvent(event);
}

void StatusBar::mouseMoveEvent(QMouseEvent* event)
{
    followCursor(event->position().toPoint(), false);
    QWidget::mouseMoveEvent(event);
}

void StatusBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Over the mode part this turns the pressing hand back into the pointing one; elsewhere it
    // drops the hand.
    followCursor(event->position().toPoint(), false);
    QWidget::mouseReleaseEvent(event);
}

void StatusBar::leaveEvent(QEvent* event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
}

} // namespace kx
