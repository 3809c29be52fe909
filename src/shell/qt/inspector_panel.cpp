/*
 * Keeps the text of each row in texts_ and offset_ and paints from these alone, so the document's
 * bytes are read only in refresh(). scheduleRefresh() folds many requests into one pending
 * refresh(), which compares new texts with the kept ones and invalidates the value rectangles that
 * differ. One line edit serves whichever field is open: editField() lays it over the row and notes
 * the field in editing_, and Enter writes to that field. Row geometry measured once in the
 * constructor is shared by painting, hit testing and the line edit.
 */
#include "shell/qt/inspector_panel.h"

#include "core/data_inspector.h"
#include "editor/editor.h"
#include "editor/inspector_edit.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace kx {
namespace {

constexpr int kMargin = 6;
// Room for the longest value: a FILETIME with its fraction, a float64.
constexpr int kValueChars = 28;
// The values are read again at most once in this time: a frame of the screen.
constexpr int kFrameMilliseconds = 16;

QString qtext(const std::string& s) { return QString::fromStdString(s); }

} // namespace

InspectorPanel::InspectorPanel(Editor& ed, QWidget* parent) : QWidget(parent), ed_(ed)
{
    setObjectName(QStringLiteral("inspector"));
    // Clicks here leave the keys with the view, until a value is opened.
    setFocusPolicy(Qt::NoFocus);
    // paintEvent() erases nothing itself: the filled background clears a dirty value before its
    // new text is drawn.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    valueFont_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics names(font()), values(valueFont_);
    rowHeight_ = std::max(names.height(), values.height()) + 4;
    // nameWidth_ starts at 80 from the header, so short names still end with 80 + 2 * 6 = 92
    // pixels.
    for (int i = 0; i < kInspectorFieldCount; ++i)
        nameWidth_ = std::max(nameWidth_, names.horizontalAdvance(QString::fromUtf8(fieldName(InspectorField(i)))));
    nameWidth_ = std::max(nameWidth_, names.horizontalAdvance(QStringLiteral("オフセット"))) + 2 * kMargin;
    width_ = nameWidth_ + values.horizontalAdvance(QString(kValueChars, QLatin1Char('0'))) + 2 * kMargin;

    endian_ = new QCheckBox(QStringLiteral("ビッグエンディアン"), this);
    endian_->setObjectName(QStringLiteral("bigEndian"));
    endian_->setFocusPolicy(Qt::NoFocus);
    endian_->move(kMargin, 4);
    endian_->adjustSize();
    top_ = endian_->geometry().bottom() + 6;
    connect(endian_, &QCheckBox::clicked, this, [this] {
        // The command decides; the box shows what it decided.
        endian_->setChecked(ed_.inspector.bigEndian);
        emit endianToggled();
    });

    frame_ = new QTimer(this);
    frame_->setSingleShot(true);
    connect(frame_, &QTimer::timeout, this, &InspectorPanel::refresh);

    editor_ = new QLineEdit(this);
    editor_->setObjectName(QStringLiteral("inspectorEditor"));
    editor_->setFont(valueFont_);
    editor_->hide();
    // The filter sees Escape and the loss of focus, for which no signal is connected here.
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::returnPressed, this, [this] {
        if (!enterInspectorValue(ed_, editing_, editor_->text().toStdString(), ed_.inspector.bigEndian))
            return; // it beeped; the text stays for mending
        // Closing comes first, so that the refresh shows the written value in the painted row.
        closeEditor();
        refresh();
    });
    setMinimumWidth(width_);
    setMaximumWidth(width_);
}

void InspectorPanel::setBigEndian(bool on)
{
    // setChecked() raises no clicked signal, so this cannot come back as another endianToggled().
    endian_->setChecked(on);
    scheduleRefresh();
}

void InspectorPanel::scheduleRefresh()
{
    // While posted_ is set a refresh is already on its way and will read the newest state, so
    // further requests add nothing.
    if (posted_ || !isVisible())
        return;
    posted_ = true;
    // Before the first refresh the clock is invalid and counts as a full frame. Later, a request 5
    // ms after the last refresh waits 16 - 5 = 11 ms, and one after 20 ms is queued at once.
    const qint64 since = sinceLast_.isValid() ? sinceLast_.elapsed() : kFrameMilliseconds;
    if (since >= kFrameMilliseconds)
        QMetaObject::invokeMethod(this, &InspectorPanel::refresh, Qt::QueuedConnection);
    else
        frame_->start(int(kFrameMilliseconds - since));
}

void InspectorPanel::refresh()
{
    // Cleared before the visibility test: a panel hidden while a refresh was pending would
    // otherwise refuse every later request.
    posted_ = false;
    // A direct call, as from editField(), makes a waiting timer needless.
    frame_->stop();
    sinceLast_.start();
    if (!isVisible())
        return;
    const Document& doc = ed_.doc;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. At the
    // end of the document p equals the length and available is 0.
    const std::int32_t p = std::clamp(inspectorOffset(ed_.view), 0, std::max(doc.length, 0));
    const std::int64_t available = std::int64_t(doc.length) - p;
    const bool big = ed_.inspector.bigEndian;
    // Decoded once for two rows, Character and CodePoint, by the view's character code; the other
    // fields work on the raw bytes and the byte order.
    const InspectedCharacter c = characterAt(doc, p, ed_.view.charCodeMode);
    for (int i = 0; i < kInspectorFieldCount; ++i) {
        const InspectorField f = InspectorField(i);
        QString text;
        if (f == InspectorField::Character)
            text = qtext(characterText(c));
        else if (f == InspectorField::CodePoint)
            text = qtext(codePointText(c));
        else
            text = qtext(fieldText(f, doc.bytes() + p, available, big));
        if (text != texts_[std::size_t(i)]) {
            texts_[std::size_t(i)] = text;
            // Field i sits on row i + 1, because row 0 holds the offset.
            update(valueRect(i + 1));
        }
    }
    const QString offset = QString::asprintf("%08X", unsigned(p));
    if (offset != offset_) {
        offset_ = offset;
        update(valueRect(0));
    }
}

QRect InspectorPanel::rowRect(int row) const { return QRect(0, top_ + row * rowHeight_, width(), rowHeight_); }

QRect InspectorPanel::valueRect(int row) const { return rowRect(row).adjusted(nameWidth_, 0, 0, 0); }

void InspectorPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    const QColor line = palette().color(QPalette::Midlight);
    for (int row = 0; row <= kInspectorFieldCount; ++row) {
        const QRect r = rowRect(row);
        if (!r.intersects(dirty))
            continue;
        // A changed value repaints its own part only: the names stay.
        if (dirty.left() < nameWidth_) {
            const QString name =
                row == 0 ? QStringLiteral("オフセット") : QString::fromUtf8(fieldName(InspectorField(row - 1)));
            painter.setPen(palette().color(QPalette::PlaceholderText));
            painter.setFont(font());
            painter.drawText(kMargin, r.top(), nameWidth_ - kMargin, r.height(), Qt::AlignLeft | Qt::AlignVCenter,
                             name);
        }
        const QString value = row == 0 ? offset_ : texts_[std::size_t(row - 1)];
        painter.setPen(palette().color(QPalette::Text));
        painter.setFont(valueFont_);
        painter.drawText(nameWidth_, r.top(), r.width() - nameWidth_ - kMargin, r.height(),
                         Qt::AlignLeft | Qt::AlignVCenter, value);
        painter.setPen(line);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }
}

void InspectorPanel::mousePressEvent(QMouseEvent* event)
{
    // With top_ 28 and rowHeight_ 18, a click at y 50 gives 22 / 18 = 1, the first field. The x
    // position is not looked at, so a click on the name opens the value too.
    const int row = (int(event->position().y()) - top_) / rowHeight_;
    if (event->button() == Qt::LeftButton && event->position().y() >= top_ && row >= 1 && row <= kInspectorFieldCount)
        editField(InspectorField(row - 1));
    QWidget::mousePressEvent(event);
}

void InspectorPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Requests made while hidden were dropped, so the values are read here without waiting for a
    // frame.
    refresh();
}

void InspectorPanel::editField(InspectorField f)
{
    if (!fieldEditable(f))
        return;
    // A scheduled refresh may still be pending; reading now keeps a stale value out of the line
    // edit.
    refresh();
    editing_ = f;
    const QRect r = rowRect(int(f) + 1);
    // The line edit reaches 3 pixels past the painted value's area on both sides, hence - 3 and +
    // 6.
    editor_->setGeometry(nameWidth_ - 3, r.top(), r.width() - nameWidth_ - kMargin + 6, r.height());
    const QString shown = texts_[std::size_t(f)];
    // The mark for a missing value is no input, so the field opens empty instead.
    editor_->setText(shown == QLatin1String(kMissing) ? QString() : shown);
    editor_->selectAll();
    editor_->show();
    editor_->setFocus(Qt::MouseFocusReason);
}

void InspectorPanel::closeEditor()
{
    // Hiding the line edit can itself cause a focus-out, whose queued check calls this again; the
    // test keeps editingDone() to one emission per closing.
    if (!editor_->isVisible())
        return;
    editor_->hide();
    emit editingDone();
}

bool InspectorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            closeEditor();
            return true;
        }
        // The check is queued until the focus has settled: if it is back in the line edit by then,
        // typing goes on with the text intact.
        if (event->type() == QEvent::FocusOut)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!editor_->hasFocus())
                        closeEditor();
                },
                Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kx
