/*
 * Paints the caret address header and the document's 16-byte rows as plain text in a scroll area.
 * Each paint starts from the editor's current state and the scroll bar positions; only the cell
 * width and line height, measured once in the constructor, are kept, and updateRanges turns them
 * into scroll ranges. After the document changes, documentChanged must run to recompute those
 * ranges.
 */
#include "view/qt/row_preview.h"

#include "core/editor.h"
#include "platform/cp932.h"
#include "view/row_layout.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

namespace kx {
namespace {

QString cellsToText(const char* cells, int n)
{
    std::u16string units = cp932::toUtf16(std::string_view(cells, std::size_t(n)));
    return QString::fromUtf16(units.data(), qsizetype(units.size()));
}

} // namespace

RowPreview::RowPreview(Editor& ed, QWidget* parent) : QAbstractScrollArea(parent), ed_(ed)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(16);
    if (!QFontInfo(font).fixedPitch() && QFontInfo(font).family() != QStringLiteral("IPAGothic"))
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    viewport()->setFont(font);
    QFontMetrics m(font);
    cellWidth_ = m.horizontalAdvance(QLatin1Char('0'));
    lineHeight_ = m.height();
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(p);
    updateRanges();
}

void RowPreview::documentChanged()
{
    updateRanges();
    verticalScrollBar()->setValue(0);
    // Needed even after the reset to 0: a scroll bar already at 0 signals no change, so nothing
    // else would ask for a repaint.
    viewport()->update();
}

// One line of the viewport goes to the header, and the row holding the end position counts even
// without bytes. At 400 pixels and a line height of 16, 24 rows are visible; a length of 1000
// makes 1000 / 16 + 1 = 63 rows, so the maximum is 39.
void RowPreview::updateRanges()
{
    const int visible = std::max(1, viewport()->height() / lineHeight_ - 1);
    verticalScrollBar()->setRange(0, std::max(0, ed_.doc.length / 16 + 1 - visible));
    verticalScrollBar()->setPageStep(visible);
    horizontalScrollBar()->setRange(0, std::max(0, kLineCells * cellWidth_ - viewport()->width()));
}

void RowPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRanges();
}

void RowPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    const int x0 = -horizontalScrollBar()->value();
    const int ascent = QFontMetrics(viewport()->font()).ascent();
    RowText header = headerText(caretAddressText(ed_));
    painter.fillRect(QRect(x0, 0, kLineCells * cellWidth_, lineHeight_), QColor(128, 128, 128));
    painter.setPen(Qt::white);
    painter.drawText(x0, ascent, cellsToText(header.cells.data(), kLineCells));

    const int top = verticalScrollBar()->value();
    const int rows = viewport()->height() / lineHeight_ + 1;
    // The carry passes from row to row through buildRow, so the rows must be built top down.
    bool continued = startCarry(ed_.doc, top * 16, ed_.view.charCodeMode);
    RowText row;
    TrailMap trail{};
    painter.setPen(Qt::black);
    for (int k = 0; k < rows; ++k) {
        const std::int64_t start = std::int64_t(top + k) * 16;
        if (start > ed_.doc.length)
            break;
        buildRow(ed_.doc, std::int32_t(start), continued, ed_.view.charCodeMode, row, trail);
        painter.drawText(x0, (k + 1) * lineHeight_ + ascent, cellsToText(row.cells.data(), kLineCells));
    }
}

} // namespace kx
