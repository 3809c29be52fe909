#pragma once
// The main window: title, the hex view below the toolbar's strip, the
// status bar, and the sink through which the logic updates them.

#include "editor/editor.h"
#include "platform/qt/qt_prompts.h"
#include "shell/recent_files.h"
#include "shell/settings.h"
#include "shell/shell_sink.h"

#include <QMainWindow>

#include <map>
#include <vector>

class QLabel;
class QShortcut;

namespace kx {

class KXEdit;
class SettingsStore;

class MainWindow : public QMainWindow, public ShellSink {
    Q_OBJECT
public:
    // With a store, the window reads its settings when it is made and saves
    // them when it closes; the start-up values come first, before any child.
    explicit MainWindow(SettingsStore* settings = nullptr, const StartupSettings* startup = nullptr);
    ~MainWindow() override;
    Editor& editor() { return editor_; }
    // Loads the file named on the command line, without a save prompt.
    void loadFromCommandLine(const std::string& path);

    // ShellSink
    void setTitle(const std::string& title) override;
    void setCommandEnabled(int command, bool enabled) override;
    void setCopyAsTextEnabled(bool) override {}
    void setToolbarButtonEnabled(int, bool) override {}
    void setCommandChecked(int, bool) override {}
    void updateStatusPosition() override;
    void updateStatusSize() override;
    void updateStatusMode() override;
    void addRecentFile(const std::string& path) override;
    void redrawSearchEdit() override {}
    void postCommand(int) override {}

    KXEdit* view() const { return view_; }
    // Carries out a command of the accelerators and the view's context menu.
    void runCommand(int command);
    bool commandEnabled(int command) const;
    const RecentFiles& recentFiles() const { return recent_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QtPrompts prompts_;
    Editor editor_;
    void makeAccelerators();
    void saveSettingsAtClose();
    void useAccelerators(int table);

    KXEdit* view_ = nullptr;
    QLabel* helpLabel_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    QLabel* modeLabel_ = nullptr;
    std::map<int, bool> enabled_;
    std::vector<QShortcut*> viewOnlyKeys_; // in force only while the view has the focus
    SettingsStore* settings_ = nullptr;
    RecentFiles recent_;
};

} // namespace kx
