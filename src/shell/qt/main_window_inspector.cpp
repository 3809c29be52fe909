// The main window's part of the data inspector: the panel beside the view,
// its three switches, and the room it takes from the view.

#include "shell/qt/main_window.h"

#include "editor/qt/kx_edit.h"
#include "shell/command_ids.h"
#include "shell/qt/inspector_panel.h"
#include "view/view_font_metrics.h"

#include <algorithm>

namespace kx {

void MainWindow::buildInspector()
{
    const InspectorSettings& s = editor_.inspector;
    inspector_ = new InspectorPanel(editor_, centralWidget());
    inspector_->setVisible(s.shown);
    inspector_->setBigEndian(s.bigEndian);
    setCommandChecked(cmd::ShowInspector, s.shown);
    setCommandChecked(cmd::InspectorOnLeft, s.onLeft);
    setCommandChecked(cmd::InspectorBigEndian, s.bigEndian);
    connect(inspector_, &InspectorPanel::endianToggled, this, [this] { runCommand(cmd::InspectorBigEndian); });
    connect(inspector_, &InspectorPanel::editingDone, this, [this] {
        if (view_)
            view_->setFocus(Qt::OtherFocusReason);
    });
}

void MainWindow::inspectorSwitch(int command)
{
    InspectorSettings& s = editor_.inspector;
    switch (command) {
    case cmd::InspectorBigEndian:
        s.bigEndian = !s.bigEndian;
        setCommandChecked(command, s.bigEndian);
        inspector_->setBigEndian(s.bigEndian);
        return;
    case cmd::InspectorOnLeft:
        s.onLeft = !s.onLeft;
        setCommandChecked(command, s.onLeft);
        layoutChildren();
        return;
    case cmd::ShowInspector: break;
    default: return;
    }
    s.shown = !s.shown;
    setCommandChecked(command, s.shown);
    inspector_->setVisible(s.shown);
    layoutChildren();
    if (editor_.flags.has(status::WindowFit)) {
        // The fitted width counts the panel: the rows keep their room.
        fitWindowWidth(editor_);
        applyWidthLock();
    } else if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // The panel brings its own room, so that the view keeps its width.
        const int w = inspector_->panelWidth();
        resize(std::max(w, width() + (s.shown ? w : -w)), height());
    }
}

void MainWindow::placeInspector(int clientWidth, int top, int height, int& viewX, int& viewWidth)
{
    viewX = 0;
    viewWidth = clientWidth;
    if (!inspector_ || !editor_.inspector.shown)
        return;
    const int w = std::min(inspector_->panelWidth(), clientWidth);
    viewWidth = clientWidth - w;
    viewX = editor_.inspector.onLeft ? w : 0;
    inspector_->setGeometry(editor_.inspector.onLeft ? 0 : viewWidth, top, w, height);
}

} // namespace kx
