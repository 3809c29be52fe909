/*
 * Decides from a path and the stored settings whether the patch application window opens by
 * itself, and runs the event loop around it. The flags and folders are locals whose addresses go
 * to the window, so the window has to be gone before runPatchOnlyStart returns.
 */
#include "patch/qt/patch_only_start.h"

#include "core/paths.h"
#include "patch/patch_settings.h"
#include "patch/qt/patch_application_window.h"
#include "platform/qt/window_centring.h"

#include <QApplication>
#include <QPointer>

namespace kx {
namespace {

PatchStartSettings startSettings(SettingsStore* settings)
{
    if (!settings)
        return PatchStartSettings{};
    return readPatchStartSettings(*settings);
}

} // namespace

// The settings are read only after the name has passed as that of a patch file.
bool startsPatchOnly(SettingsStore* settings, const std::string& path)
{
    return !path.empty() && isPatchFileName(expandLongPath(path)) &&
           startSettings(settings).flags.has(status::PatDirectExecute);
}

int runPatchOnlyStart(SettingsStore* settings, const std::string& patPath)
{
    PatchStartSettings start = startSettings(settings);
    StatusFlags flags = start.flags;
    std::string initialDir;
    std::string initialPatDir = start.initialPatDir;
    // The window deletes itself when closed; the QPointer then turns null and the delete below
    // does nothing.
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
