#pragma once
// A plain, read-only rendering of the header and rows: the first window's
// stand-in for the hex view.

#include <QAbstractScrollArea>

namespace kx {

struct Editor;

class RowPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit RowPreview(Editor& ed, QWidget* parent = nullptr);
    void documentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateRanges();

    Editor& ed_;
    int cellWidth_ = 8;
    int lineHeight_ = 16;
};

} // namespace kx
