#include "patch/qt/patch_only_start.h"

#include "core/paths.h"
#include "patch/qt/patch_application_window.h"
#include "platform/settings_store.h"
#include "shell/settings.h"

#include <QApplication>
#include <QPointer>

namespace kx {
namespace {

StatusFlags startFlags(SettingsStore* settings)
{
    if (!settings)
        return StatusFlags{};
    return readStartupSettings(*settings).flags;
}

} // namespace

bool startsPatchOnly(SettingsStore* settings, const std::string& path)
{
    return !path.empty() && isPatchFileName(expandLongPath(path)) && startFlags(settings).has(status::PatDirectExecute);
}

int runPatchOnlyStart(SettingsStore* settings, const std::string& patPath)
{
    StatusFlags flags = startFlags(settings);
    std::string initialDir;
    std::string initialPatDir;
    if (settings)
        if (auto key = settings->openKey())
            readString(*key, "InitialPatDir", initialPatDir);
    QPointer<PatchApplicationWindow> window = new PatchApplicationWindow(
        nullptr, PatchWindowContext{&flags, &initialDir, &initialPatDir, settings}, expandLongPath(patPath));
    showCentred(window);
    QApplication::setQuitOnLastWindowClosed(true);
    const int code = QApplication::exec();
    // Its going stores the backup folder, even when the loop ended first.
    delete window.data();
    return code;
}

} // namespace kx
