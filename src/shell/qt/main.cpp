// The editor's entry point.

#include "shell/qt/main_window.h"
#include "version.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstring>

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

    kx::MainWindow window;
    const QStringList args = app.arguments();
    if (args.size() > 1)
        window.loadFromCommandLine(args.at(1).toStdString());
    window.show();
    return app.exec();
}
