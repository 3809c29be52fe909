#pragma once
// The main window's status bar: four parts at the right edges the frame
// gives, the first without borders, the last drawn by us (the input mode,
// "編禁" on red) and clickable, with the hand cursors over it.

#include "shell/frame_layout.h"

#include <QWidget>

#include <array>

namespace kx {

class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    void setPartEdges(const std::array<int, 4>& edges);
    const std::array<int, 4>& partEdges() const { return edges_; }
    void setPartText(int part, const QString& text);
    // Part 3: the mode's text in the mode's colours.
    void setModePart(InputMode mode);
    QString partText(int part) const { return texts_[std::size_t(part)]; }
    // The rectangle of a part, as the bar lays it out.
    QRect partRect(int part) const;
    int preferredHeight() const;
    // The widths the parts need with the bar's font for their longest texts.
    StatusPartWidths partWidths() const;

signals:
    // A press or double click on the mode part.
    void modePartClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool overModePart(const QPoint& p) const;
    void followCursor(const QPoint& p, bool pressing);

    std::array<int, 4> edges_{};
    std::array<QString, 4> texts_;
    InputMode mode_ = InputMode::Overwrite;
};

} // namespace kx
