// The editor's entry point.

#include "patch/qt/patch_only_start.h"
#include "platform/settings_file.h"
#include "shell/qt/main_window.h"
#include "shell/settings.h"
#include "version.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

#include <cstdio>
#include <cstring>

namespace {

// The saved rectangle, where a screen still shows it; a window saved on a
// monitor that is gone keeps its size and lets the system place it.
void placeWindow(QWidget& window, const kx::StartupSettings& startup)
{
    if (!startup.windowRect)
        return;
    const kx::WindowRect& w = *startup.windowRect;
    QRect rect(w.left, w.top, w.width(), w.height());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(rect)) {
            window.setGeometry(rect);
            return;
        }
    window.resize(rect.size());
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kestrix %s\n", KESTRIX_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    // The interface is Japanese whatever the locale, Qt's own buttons and
    // dialogs included.
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtJapanese);

    kx::SettingsFile settings(kx::defaultSettingsFolder());
    // A patch file with direct execution on: the patch window alone.
    if (app.arguments().size() > 1 && kx::startsPatchOnly(&settings, app.arguments().at(1).toStdString()))
        return kx::runPatchOnlyStart(&settings, app.arguments().at(1).toStdString());

    const kx::StartupSettings startup = kx::readStartupSettings(settings);

    kx::MainWindow window(&settings, &startup);
    window.setWindowFlag(Qt::WindowStaysOnTopHint, startup.flags.has(kx::status::AlwaysOnTop));
    placeWindow(window, startup);
    const QStringList args = app.arguments();
    if (args.size() > 1)
        window.loadFromCommandLine(args.at(1).toStdString());
    if (startup.showMaximized)
        window.showMaximized();
    else
        window.show();
    return app.exec();
}
