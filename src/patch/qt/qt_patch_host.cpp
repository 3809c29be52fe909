#include "patch/qt/qt_patch_host.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <ctime>

namespace kx {

namespace {

// The engines ask once an entry, millions of times a run: the coarse clock
// (a tick of a few milliseconds, read without a system call or a time
// stamp counter) costs a fraction of the precise one and is fine enough for
// an interval of 8 ms.
std::int64_t coarseMilliseconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

QString shownText(std::string_view text)
{
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QtPatchHost::QtPatchHost(QWidget* window, Prompts& prompts, Form form)
    : window_(window), prompts_(prompts), form_(std::move(form))
{
    // A quit request arriving while an engine hands over events ends the run.
    QCoreApplication::instance()->installEventFilter(this);
}

QtPatchHost::~QtPatchHost() = default;

bool QtPatchHost::eventFilter(QObject* watched, QEvent* event)
{
    // While an engine runs, a quit request is taken: the engine stops and
    // posts it again once it has returned.
    if (busy && watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        quitSeen_ = true;
        return true;
    }
    return false;
}

void QtPatchHost::setTitle(std::string_view title) { window_->setWindowTitle(shownText(title)); }

void QtPatchHost::replacePreview(std::string_view text)
{
    if (form_.replacePreview)
        form_.replacePreview(text);
}

void QtPatchHost::appendPreview(std::string_view text)
{
    if (form_.appendPreview)
        form_.appendPreview(text);
}

void QtPatchHost::enterBusyForm()
{
    lastPumpMs_ = 0;
    quitSeen_ = false;
    if (form_.enterBusy)
        form_.enterBusy();
}

void QtPatchHost::leaveBusyForm()
{
    if (form_.leaveBusy)
        form_.leaveBusy();
}

bool QtPatchHost::pumpOneMessage()
{
    const std::int64_t now = coarseMilliseconds();
    if (now - lastPumpMs_ >= kPumpInterval.count()) {
        lastPumpMs_ = now;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    const bool quit = quitSeen_;
    quitSeen_ = false;
    return quit;
}

void QtPatchHost::repostQuit()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

Answer QtPatchHost::messageBox(const std::string& text, unsigned style)
{
    if (style & kMbSetForeground) {
        window_->raise();
        window_->activateWindow();
    }
    return prompts_.messageBox(text, style & ~kMbSetForeground, Owner::PatchWindow);
}

} // namespace kx
