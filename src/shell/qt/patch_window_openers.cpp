/*
 * Makes and shows the two patch windows, lending each the editor's state through a context of
 * pointers. Both openers first ask PatchWindow::current(), so an open window of either kind holds
 * back the other.
 */
#include "shell/qt/patch_window_openers.h"

#include "editor/editor.h"
#include "patch/qt/patch_application_window.h"
#include "patch/qt/patch_creation_window.h"
#include "platform/qt/window_centring.h"

namespace kx {
namespace {

PatchWindowContext contextOf(Editor& ed, SettingsStore* settings)
{
    // The context points into the editor, which must therefore outlive the window.
    return PatchWindowContext{&ed.flags, &ed.doc.initialDir, &ed.initialPatDir, settings};
}

} // namespace

PatchCreationWindow* openPatchCreationWindow(QWidget* owner, Editor& ed, SettingsStore* settings)
{
    if (PatchWindow::current())
        return nullptr;
    auto* window = new PatchCreationWindow(owner, contextOf(ed, settings), &ed.doc);
    showCentred(window);
    return window;
}

PatchApplicationWindow* openPatchApplicationWindow(QWidget* owner, Editor& ed, SettingsStore* settings,
                                                   const std::string& patchPath)
{
    if (PatchWindow::current())
        return nullptr;
    auto* window = new PatchApplicationWindow(owner, contextOf(ed, settings), patchPath);
    showCentred(window);
    return window;
}

PatchApplicationWindow* openPatchApplicationWindow(QWidget* owner, Editor& ed, SettingsStore* settings)
{
    // The path is cleared only after a window was made with it; when none opens, it waits for the
    // next call.
    PatchApplicationWindow* window = openPatchApplicationWindow(owner, ed, settings, ed.doc.pendingPath);
    if (window)
        ed.doc.pendingPath.clear();
    return window;
}

} // namespace kx
