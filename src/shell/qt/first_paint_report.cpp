/*
 * An event filter on the view waits for the first paint with a non-empty document, then writes its
 * byte, closes the descriptor and removes itself.
 */
#include "shell/qt/first_paint_report.h"

#include "editor/qt/kx_edit.h"
#include "shell/qt/main_window.h"

#include <QEvent>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace kx {

FirstPaintReport::FirstPaintReport(MainWindow& window, int descriptor)
    : QObject(&window), window_(window), descriptor_(descriptor)
{
    window_.view()->installEventFilter(this);
}

bool FirstPaintReport::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint && descriptor_ >= 0 && window_.editor().doc.length > 0) {
        // Emptied at once, so a second paint before the timer fires cannot queue another write and
        // close.
        const int descriptor = std::exchange(descriptor_, -1);
        // Told after the paint itself has run.
        QTimer::singleShot(0, this, [this, descriptor] {
            ssize_t n;
            do
                n = ::write(descriptor, "p", 1);
            while (n < 0 && errno == EINTR);
            ::close(descriptor);
            window_.view()->removeEventFilter(this);
        });
    }
    // False lets the view handle the event as usual.
    return false;
}

void FirstPaintReport::startIfAsked(MainWindow& window)
{
    const char* text = std::getenv("KESTRIX_FIRST_PAINT_FD");
    if (!text || !*text)
        return;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    // The standard streams are refused, and so is text with a tail such as "12x". The report has
    // the window as its parent, which deletes it.
    if (*end == '\0' && fd > 2 && fd < 1024)
        new FirstPaintReport(window, int(fd));
}

} // namespace kx
