#pragma once
// The main window: title, the row view and the status bar, and the sink
// through which the logic updates them.

#include "core/editor.h"
#include "platform/qt/qt_prompts.h"
#include "shell/shell_sink.h"

#include <QMainWindow>

class QLabel;

namespace kx {

class RowPreview;

class MainWindow : public QMainWindow, public ShellSink {
    Q_OBJECT
public:
    MainWindow();
    Editor& editor() { return editor_; }
    // Loads the file named on the command line, without a save prompt.
    void loadFromCommandLine(const std::string& path);

    // ShellSink
    void setTitle(const std::string& title) override;
    void setCommandEnabled(int, bool) override {}
    void setCopyAsTextEnabled(bool) override {}
    void setToolbarButtonEnabled(int, bool) override {}
    void setCommandChecked(int, bool) override {}
    void updateStatusPosition() override {}
    void updateStatusSize() override;
    void updateStatusMode() override {}
    void addRecentFile(const std::string&) override {}
    void redrawSearchEdit() override {}
    void postCommand(int) override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QtPrompts prompts_;
    Editor editor_;
    RowPreview* view_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
};

} // namespace kx
