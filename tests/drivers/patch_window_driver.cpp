// Opens the patch creation window over a stand-in owner window, as the File
// menu does, so that end-to-end tests can drive it before the menu exists.
// It ends when the patch window closes.

#include "editor/editor.h"
#include "fakes/recording_shell.h"
#include "patch/qt/patch_creation_window.h"
#include "platform/qt/qt_prompts.h"
#include "platform/settings_file.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtJapanese);
    kx::SettingsFile settings(kx::defaultSettingsFolder());
    kx::QtPrompts prompts;
    kx::test::RecordingShell shell;
    kx::Editor ed(prompts, shell);

    QWidget owner;
    owner.setWindowTitle(QStringLiteral("patch window owner"));
    owner.resize(400, 300);
    owner.show();
    kx::PatchCreationWindow* window = kx::openPatchCreationWindow(&owner, ed, &settings);
    if (!window)
        return 1;
    QObject::connect(window, &QObject::destroyed, &app, &QApplication::quit);
    return app.exec();
}
