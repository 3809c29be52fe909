#pragma once
// The data inspector beside the hex view: the values at the caret (the
// selection's start), each painted on a row of its own. A click on a value
// opens it for typing; Enter writes it, Escape or leaving it drops it.
// Caret moves and edits only mark the values stale: they are read once,
// when the event loop next turns but at most once a frame, and only rows
// whose text changed repaint, so that a run of moves costs the view nothing.

#include "core/data_inspector.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QLineEdit;
class QTimer;

namespace kx {

struct Editor;

class InspectorPanel : public QWidget {
    Q_OBJECT
public:
    InspectorPanel(Editor& ed, QWidget* parent);

    // The values are to be read again; a hidden panel reads nothing.
    void scheduleRefresh();
    void refresh();
    // The width it takes beside the view.
    int panelWidth() const { return width_; }

    QString shownText(InspectorField f) const { return texts_[std::size_t(f)]; }
    QString offsetText() const { return offset_; }
    // Opens a field for typing, its shown value selected; nothing for a
    // field that takes no value.
    void editField(InspectorField f);
    QLineEdit* fieldEditor() const { return editor_; }
    QCheckBox* endianBox() const { return endian_; }
    void setBigEndian(bool on);

signals:
    // The user asked for the other byte order.
    void endianToggled();
    // A value was written, or typing was given up: the view takes the keys again.
    void editingDone();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect rowRect(int row) const; // row 0: the offset, row 1 + i: field i
    QRect valueRect(int row) const;
    void closeEditor();

    Editor& ed_;
    std::array<QString, kInspectorFieldCount> texts_;
    QString offset_;
    bool posted_ = false;
    QTimer* frame_ = nullptr; // holds a refresh that comes within a frame of the last
    QElapsedTimer sinceLast_; // since the last refresh
    QFont valueFont_;
    int rowHeight_ = 18;
    int nameWidth_ = 80;
    int top_ = 28;
    int width_ = 300;
    QCheckBox* endian_ = nullptr;
    QLineEdit* editor_ = nullptr;
    InspectorField editing_ = InspectorField::Binary;
};

} // namespace kx
