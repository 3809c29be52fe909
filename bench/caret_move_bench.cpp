// Moving the caret with the arrow key in the real window (offscreen
// platform), each key press followed by the event-loop turn that paints it:
// with the data inspector beside the view against without it. The view
// keeps its width either way. Both sides are timed by the CPU time of the
// window's thread, the cost the moves put on it, so that other programs on
// the machine do not blur the figure.

#include "bench_util.h"
#include "editor/editor.h"
#include "editor/qt/kx_edit.h"
#include "shell/command_ids.h"
#include "shell/qt/main_window.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstdio>
#include <ctime>

using namespace kx;

namespace {

constexpr int kMoves = 6000;

double threadSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void moveCaret(MainWindow& w)
{
    for (int i = 0; i < kMoves; ++i) {
        const int key = (i / 500) % 2 == 0 ? Qt::Key_Right : Qt::Key_Left;
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w.view(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w.view(), &up);
        QApplication::processEvents();
    }
}

void showInspector(MainWindow& w, bool shown)
{
    if (w.editor().inspector.shown != shown)
        w.runCommand(cmd::ShowInspector);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string file = bench::makeRandomFile("caret.bin", std::uint64_t(1) << 20);
    MainWindow w;
    w.loadFromCommandLine(file);
    w.resize(640, 480);
    w.show();
    w.view()->setFocus();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    if (!w.inspector())
        std::fprintf(stderr, "no inspector\n");
    auto timedWith = [&](bool shown) {
        return [&w, shown] {
            showInspector(w, shown);
            const double start = threadSeconds();
            moveCaret(w);
            return threadSeconds() - start;
        };
    };
    const bench::Ratio r = bench::interleaved(9, timedWith(true), timedWith(false));
    bench::figure("caret-move-inspector-vs-without", r, "<=1.1");
    w.editor().doc.modifiedBalance = 0;
    return 0;
}
