// The editor's entry point.

#include "core/paths.h"
#include "patch/qt/patch_only_start.h"
#include "platform/qt/japanese_locale.h"
#include "platform/read_ahead.h"
#include "platform/settings_file.h"
#include "shell/desktop_entry.h"
#include "shell/qt/display_guard.h"
#include "shell/qt/first_paint_report.h"
#include "shell/qt/interface_font.h"
#include "shell/qt/main_window.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "version.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char** argv)
{
    const kx::CommandLine line = kx::parseCommandLine(argc, argv);
    if (line.action == kx::CommandLine::Action::Version) {
        std::printf("kestrix %s\n", KESTRIX_VERSION);
        return 0;
    }
    if (line.action == kx::CommandLine::Action::Help) {
        std::fputs(kx::kUsageText, stdout);
        return 0;
    }
    // A file named on the command line is read while Qt and the window start.
    std::optional<kx::ReadAhead> readAhead;
    if (line.path)
        readAhead.emplace(kx::expandLongPath(*line.path));
    // Qt sees no argument of ours: a file named like one of its options
    // still opens as a file.
    int qtArgc = 1;
    // Without a display the program says so and ends with status 1.
    auto guard = std::make_unique<kx::DisplayGuard>();
    kx::followJapaneseLocale();
    QApplication app(qtArgc, argv);
    guard.reset();
    // Wayland compositors match the window to the installed entry by this.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kx::kAppId));
    // The interface is Japanese whatever the locale, Qt's own buttons and
    // dialogs included.
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtJapanese);
    // Without a Japanese face the interface would show empty boxes: another
    // installed one stands behind the desktop's font, or the user is told
    // what to install.
    kx::ensureJapaneseInterfaceFont();

    kx::SettingsFile settings(kx::defaultSettingsFolder());
    // A patch file with direct execution on: the patch window alone.
    if (line.path && kx::startsPatchOnly(&settings, *line.path))
        return kx::runPatchOnlyStart(&settings, *line.path);

    const kx::StartupSettings startup = kx::readStartupSettings(settings);

    kx::MainWindow window(&settings, &startup);
    kx::FirstPaintReport::startIfAsked(window);
    if (readAhead)
        window.editor().readAhead = &*readAhead;
    if (startup.windowRect)
        window.placeFrame(*startup.windowRect);
    // A file that cannot be read is reported before the window shows; the
    // window then opens untitled.
    if (line.path)
        window.loadFromCommandLine(*line.path);
    if (startup.showMaximized)
        window.showMaximized();
    else
        window.show();
    app.exec();
    return 0;
}
