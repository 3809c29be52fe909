#pragma once
// The main window: the menu bar, the toolbar's strip with the search box,
// the hex view and the status bar; the command dispatch, the accelerator
// tables, and the sink through which the logic updates the frame.

#include "editor/editor.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_prompts.h"
#include "shell/command_dispatch.h"
#include "shell/command_state.h"
#include "shell/recent_files.h"
#include "shell/settings.h"
#include "shell/shell_sink.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QMenu;

namespace kx {

class InspectorPanel;
class KXEdit;
class SearchBox;
class SettingsStore;
class StatusBar;
class ToolbarStrip;

class MainWindow : public QMainWindow, public ShellSink, private CommandFrame {
    Q_OBJECT
public:
    // With a store, the window reads its settings when it is made and saves
    // them when it closes; the start-up values come first, before any child.
    explicit MainWindow(SettingsStore* settings = nullptr, const StartupSettings* startup = nullptr);
    ~MainWindow() override;
    Editor& editor() { return editor_; }
    SettingsStore* settings() const { return settings_; }
    // Loads the file named on the command line, without a save prompt.
    void loadFromCommandLine(const std::string& path);
    // Places the window's outer rectangle (decorations included), where a
    // screen still shows it; otherwise only its size is kept.
    void placeFrame(const WindowRect& frame);
    // The outer rectangle of the normal (restored) window.
    WindowRect normalFrame() const;

    // ShellSink
    void setTitle(const std::string& title) override;
    void setCommandEnabled(int command, bool enabled) override;
    void setCopyAsTextEnabled(bool enabled) override;
    void setToolbarButtonEnabled(int button, bool enabled) override;
    void setCommandChecked(int command, bool checked) override;
    void updateStatusPosition() override;
    void updateStatusSize() override;
    void updateStatusMode() override;
    void addRecentFile(const std::string& path) override;
    void redrawSearchEdit() override;
    void postCommand(int command) override;

    // Carries out a command of the menus, accelerators and the view's
    // context menu.
    void runCommand(int command);
    bool commandEnabled(int command) const;
    bool commandChecked(int command) const;
    // Maps a key through the accelerator table in force; true when it gave
    // a command, which then ran.
    bool translateAccelerator(int key, Qt::KeyboardModifiers modifiers);
    int acceleratorTable() const { return acceleratorTable_; }
    // Status part 0: with a text, keeps at most 255 bytes of it; shows the
    // kept text.
    void setStatusHelpText(const std::optional<std::string>& text);
    void showMenuHelp(int command);

    KXEdit* view() const { return view_; }
    InspectorPanel* inspector() const { return inspector_; }
    SearchBox* searchBox() const { return searchBox_; }
    StatusBar* statusBarWidget() const { return status_; }
    ToolbarStrip* strip() const { return strip_; }
    QAction* action(int command) const;
    QAction* copyAsTextAction() const { return copyAsText_; }
    const RecentFiles& recentFiles() const { return recent_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A drag of local files over the window or a child: entered, moved or
    // dropped; true when the window took it.
    bool takeFileDrag(QEvent* event);
    // CommandFrame
    void closeWindow() override;
    void showProperties() override;
    void chooseFont() override;
    void makeDesktopEntry() override;
    void openPatchCreationWindow() override;
    void openPatchApplicationWindow() override;
    bool deleteSettings() override;
    void applyWidthLock() override;
    void setAlwaysOnTop(bool on) override;
    bool documentInUse() const override;
    void showChecksums() override;
    void inspectorSwitch(int command) override;
    void showReplace() override;
    void showGoTo() override;
    void focusSearchBox() override;
    std::string searchText() const override;
    void searchHistoryChanged() override;
    void searchMethodButtonChanged() override;
    void charCodeButtonChanged() override;
    void recentFilesChanged() override;

    void makeChildren();
    void showStartState();
    void buildMenuBar();
    void rebuildFileMenu();
    void layoutChildren();
    // The data inspector beside the view: made with the stored switches,
    // and its place in the client area (the view gets the rest).
    void buildInspector();
    void placeInspector(int clientWidth, int top, int height, int& viewX, int& viewWidth);
    void saveSettingsAtClose();
    void fixFrameSize();
    void fillViewContextMenu(QMenu& menu);

    QtPrompts prompts_;
    QtClipboard clipboard_;
    // Turns the editor's announcements into the commands, buttons and
    // status parts of this window.
    CommandState commandState_;
    Editor editor_;
    SettingsStore* settings_ = nullptr;
    RecentFiles recent_;
    CommandDispatch dispatch_;

    ToolbarStrip* strip_ = nullptr; // the toolbar's 27-pixel strip
    SearchBox* searchBox_ = nullptr;
    KXEdit* view_ = nullptr;
    InspectorPanel* inspector_ = nullptr;
    StatusBar* status_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    // The pop-ups the toolbar's drop-down buttons open on their own.
    QMenu* searchMethodMenu_ = nullptr;
    QMenu* charCodeMenu_ = nullptr;
    QAction* copyAsText_ = nullptr;
    std::map<int, QAction*> actions_;
    std::map<int, bool> enabled_;
    // The local files a drag carried when it entered: an X drag may no
    // longer hand its data over at the drop.
    std::vector<std::string> seenOnEnter_;
    std::string statusHelpText_;
    int acceleratorTable_ = 0;
    QPointer<QWidget> savedFocus_;
    bool restoreMaximized_ = false;
    bool closing_ = false;
    bool widthLockPosted_ = false;
    bool lockAfterRestore_ = false;
    // The frame asked for before the window manager told its decorations.
    std::optional<QSize> pendingFrameSize_;
    QMargins frameMargins_;
};

} // namespace kx
