#pragma once
// Tells a waiting process, through one byte on a descriptor, that the view
// has painted the document's rows: the start-up benchmark's finish line,
// taken from the program as shipped. Off unless KESTRIX_FIRST_PAINT_FD names
// the descriptor.

#include <QObject>

namespace kx {

class MainWindow;

class FirstPaintReport : public QObject {
public:
    FirstPaintReport(MainWindow& window, int descriptor);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Watches `window` when the environment asks for it.
    static void startIfAsked(MainWindow& window);

private:
    MainWindow& window_;
    int descriptor_;
};

} // namespace kx
