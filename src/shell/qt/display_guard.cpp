/*
 * The constructor installs a message handler that stores Qt's messages, and the destructor
 * restores the earlier handler and passes the stored ones on in order.
 */
#include "shell/qt/display_guard.h"

#include "shell/startup.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kx {

namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* held = nullptr;

void guardHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Qt aborts once the handler returns from a fatal message, so the process ends here; _Exit()
    // need not flush streams, hence the fflush() before it.
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplayText, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    held->push_back({type, text});
}

} // namespace

DisplayGuard::DisplayGuard()
{
    held = new std::vector<HeldMessage>;
    previousHandler = qInstallMessageHandler(guardHandler);
}

DisplayGuard::~DisplayGuard()
{
    // Restored before the loop, so that nothing said during it is added to the list being read.
    qInstallMessageHandler(previousHandler);
    const QMessageLogContext context;
    for (const HeldMessage& m : *held) {
        if (previousHandler)
            previousHandler(m.type, context, m.text);
        else
            std::fprintf(stderr, "%s\n", m.text.toLocal8Bit().constData());
    }
    delete held;
    held = nullptr;
}

} // namespace kx
