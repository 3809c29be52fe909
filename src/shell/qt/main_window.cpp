#include "shell/qt/main_window.h"

#include "core/paths.h"
#include "core/search.h"
#include "editor/clipboard_ops.h"
#include "editor/document_io.h"
#include "editor/edit_ops.h"
#include "editor/edit_state.h"
#include "editor/qt/kx_edit.h"
#include "editor/qt/view_font_dialog.h"
#include "editor/search_commands.h"
#include "editor/view_input.h"
#include "patch/qt/patch_application_window.h"
#include "patch/qt/patch_creation_window.h"
#include "patch/qt/patch_window.h"
#include "platform/qt/artwork.h"
#include "platform/utf8_cut.h"
#include "shell/command_ids.h"
#include "shell/command_table.h"
#include "shell/context_menu.h"
#include "shell/frame_layout.h"
#include "shell/qt/checksum_window.h"
#include "shell/qt/goto_dialog.h"
#include "shell/qt/inspector_panel.h"
#include "shell/qt/patch_window_openers.h"
#include "shell/qt/properties_window.h"
#include "shell/qt/replace_window.h"
#include "shell/qt/search_box.h"
#include "shell/qt/shell_actions.h"
#include "shell/qt/status_bar.h"
#include "shell/qt/toolbar_strip.h"
#include "shell/shell_integration.h"
#include "view/caret_selection.h"
#include "view/view_font_metrics.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace kx {
namespace {

QString qtext(const std::string& s) { return QString::fromStdString(s); }

std::optional<AcceleratorKey> acceleratorKeyOf(int key, Qt::KeyboardModifiers modifiers)
{
    AcceleratorKey k;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        k.key = 'A' + (key - Qt::Key_A);
    else if (key == Qt::Key_F3)
        k.key = kKeyF3;
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        k.key = kKeyReturn;
    else
        return std::nullopt;
    k.ctrl = modifiers & Qt::ControlModifier;
    k.shift = modifiers & Qt::ShiftModifier;
    k.alt = modifiers & Qt::AltModifier;
    return k;
}

// At most 255 bytes, never cutting a UTF-8 sequence.
std::string limitHelpText(const std::string& text) { return text.substr(0, utf8CutPoint(text, 255)); }

} // namespace

MainWindow::MainWindow(SettingsStore* settings, const StartupSettings* startup)
    : prompts_([this](Owner) -> QWidget* { return this; }), commandState_(*this), editor_(prompts_, commandState_),
      settings_(settings), dispatch_(editor_, recent_, *this, *this)
{
    commandState_.attach(editor_);
    if (startup) {
        editor_.viewFont = startup->viewFont;
        editor_.flags = startup->flags;
    }
    editor_.clipboard = &clipboard_;
    setWindowTitle(QStringLiteral("Kestrix"));
    makeChildren();
    showStartState();
    // Accelerators are translated before the focused child sees the key.
    qApp->installEventFilter(this);
    // Paste follows the clipboard while the window is active, not only when
    // it becomes active.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (isActiveWindow())
            updatePasteAvailable(editor_);
    });
    // A shown inspector brings its own room beside the view.
    resize(700 + (editor_.inspector.shown ? inspector_->panelWidth() : 0), 480);
}

void MainWindow::makeChildren()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->installEventFilter(this);
    setWindowIcon(programIcon());
    setAcceptDrops(true);
    strip_ = new ToolbarStrip(client);
    strip_->setObjectName(QStringLiteral("toolbarStrip"));
    strip_->setGeometry(0, 0, 100, kStripHeight);
    strip_->setMouseSelectingQuery([this] { return editor_.view.mouseSelecting; });
    connect(strip_, &ToolbarStrip::commandChosen, this, &MainWindow::runCommand);
    connect(strip_, &ToolbarStrip::commandHelpRequested, this, &MainWindow::showMenuHelp);
    connect(strip_, &ToolbarStrip::helpTextRequested, this,
            [this](const QString& text) { setStatusHelpText(text.toStdString()); });

    view_ = new KXEdit(editor_, client);
    view_->setGeometry(0, kStripHeight, 100, 100);
    view_->setContextMenuFiller([this](QMenu& menu) { fillViewContextMenu(menu); });
    connect(view_, &KXEdit::commandChosen, this, &MainWindow::runCommand);
    connect(view_, &KXEdit::commandHovered, this, &MainWindow::showMenuHelp);
    connect(view_, &KXEdit::acceleratorsChanged, this, [this](int table) { acceleratorTable_ = table; });

    status_ = new StatusBar(client);
    connect(status_, &StatusBar::modePartClicked, this,
            [this] { setEditProhibited(editor_, !editor_.doc.editProhibited); });

    buildMenuBar();
    // The two drop-down buttons open the pop-ups of the menu bar itself.
    // Opened on their own, they report to no menu bar: each pop-up reports
    // its choices itself, whichever way it was opened.
    if (QAction* a = action(cmd::SearchMethodString))
        searchMethodMenu_ = qobject_cast<QMenu*>(a->parent());
    if (QAction* a = action(cmd::CharCodeAscii))
        charCodeMenu_ = qobject_cast<QMenu*>(a->parent());
    for (QMenu* menu : {searchMethodMenu_, charCodeMenu_})
        if (menu)
            connect(menu, &QMenu::triggered, this, [this](QAction* a) {
                const int command = a->data().toInt();
                QTimer::singleShot(0, this, [this, command] { runCommand(command); });
            });
    strip_->setDropdownMenu(kSearchMethodButton, searchMethodMenu_);
    strip_->setDropdownMenu(kCharCodeButton, charCodeMenu_);
    commandState_.updateUndoRedoCommands();

    searchBox_ = new SearchBox(client);
    searchBox_->setGeometry(kSearchBoxLeft, kSearchBoxTop, 128, kSearchBoxHeight);
    // The box sits where the toolbar leaves room for it, whenever its right
    // group moves.
    connect(strip_, &ToolbarStrip::layoutChanged, this, [this] {
        searchBox_->setGeometry(strip_->searchBoxGeometry());
        searchBox_->raise();
    });
    connect(searchBox_, &SearchBox::searchTextChanged, this,
            [this](bool on) { commandState_.enableSearchCommands(on); });
    connect(searchBox_, &SearchBox::entryChosen, this, [this] { commandState_.enableSearchCommands(true); });
    connect(searchBox_, &SearchBox::enterPressed, this, [this] { runCommand(cmd::FindNext); });
}

void MainWindow::showStartState()
{
    remakeCaret(editor_);
    acceleratorTable_ = kViewAccelerators;
    view_->setFocus(Qt::OtherFocusReason);
    updatePasteAvailable(editor_);
    if (settings_)
        readCreationSettings(*settings_, editor_, recent_);
    buildInspector();
    rebuildFileMenu();
    searchHistoryChanged();
    dispatch_.showSwitches();
    setWindowFlag(Qt::WindowStaysOnTopHint, editor_.flags.has(status::AlwaysOnTop));
    setStatusHelpText(std::string(" "));
    updateStatusPosition();
    updateStatusSize();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    // The view goes first: it refers to the editor, and its focus-out must
    // not reach a window half taken down.
    disconnect(view_, nullptr, this, nullptr);
    disconnect(searchBox_, nullptr, this, nullptr);
    disconnect(strip_, nullptr, this, nullptr);
    // The sink's toolbar calls find no strip while the children go.
    strip_ = nullptr;
    inspector_ = nullptr;
    delete takeCentralWidget();
    view_ = nullptr;
    searchBox_ = nullptr;
    status_ = nullptr;
    editor_.surface = nullptr;
}

// ---- menus ----------------------------------------------------------------

namespace {

void addEntries(QMenu* menu, const std::vector<MenuEntry>& entries, std::map<int, QAction*>& actions,
                std::vector<QAction*>* popups = nullptr)
{
    // The radio items of one menu carry one mark between them.
    QActionGroup* radios = nullptr;
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Kind::Separator) {
            menu->addSeparator();
        } else if (e.kind == MenuEntry::Kind::Popup) {
            QMenu* sub = menu->addMenu(qtext(e.text));
            addEntries(sub, e.entries, actions);
            if (popups)
                popups->push_back(sub->menuAction());
        } else {
            // The text after "\t" is shown as the shortcut; Qt registers no
            // key for it, so the accelerator tables stay the only keys.
            QAction* a = menu->addAction(qtext(e.text));
            a->setData(e.command);
            a->setEnabled(!e.grayed);
            a->setCheckable(e.checkable || e.radio);
            if (e.radio) {
                if (!radios)
                    radios = new QActionGroup(menu);
                radios->addAction(a);
            }
            actions[e.command] = a;
        }
    }
}

} // namespace

void MainWindow::buildMenuBar()
{
    QMenuBar* bar = menuBar();
    const auto& table = menuBarTable();
    for (std::size_t m = 0; m < table.size(); ++m) {
        QMenu* menu = bar->addMenu(qtext(table[m].title));
        std::vector<QAction*> popups;
        if (m == 0)
            fileMenu_ = menu;
        else
            addEntries(menu, table[m].entries, actions_, &popups);
        if (m == 1 && !popups.empty())
            copyAsText_ = menu->actions().at(kCopyAsTextPosition);
        connect(menu, &QMenu::aboutToHide, this, [this] { setStatusHelpText(std::string(" ")); });
    }
    // Once for every choice made through the menu bar; the copy-as-text
    // pop-up shown in the view's context menu reports through the view.
    connect(bar, &QMenuBar::triggered, this, [this](QAction* a) {
        if (a->parent() && (a->parent() == searchMethodMenu_ || a->parent() == charCodeMenu_))
            return; // the pop-up reports it
        const int command = a->data().toInt();
        if (command)
            QTimer::singleShot(0, this, [this, command] { runCommand(command); });
    });
    for (QMenu* menu : bar->findChildren<QMenu*>())
        connect(menu, &QMenu::hovered, this, [this](QAction* a) { showMenuHelp(a->data().toInt()); });
    // A menu's title is no command: one space. The bar also reports the
    // items of its open menus, after the menu has shown their help.
    connect(bar, &QMenuBar::hovered, this, [this, bar](QAction* a) {
        if (bar->actions().contains(a))
            showMenuHelp(0);
    });
    if (copyAsText_)
        copyAsText_->setEnabled(false);
}

void MainWindow::fillViewContextMenu(QMenu& menu)
{
    for (const MenuEntry& e : viewContextMenu(editor_, [this](int command) { return commandEnabled(command); })) {
        if (e.kind == MenuEntry::Kind::Separator) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(qtext(e.text));
        a->setEnabled(!e.grayed);
        if (e.kind == MenuEntry::Kind::Item) {
            a->setData(e.command);
        } else if (copyAsText_) {
            // The main menu's own pop-up, lent for the time the menu is open.
            a->setMenu(copyAsText_->menu());
        } else {
            auto* sub = new QMenu(&menu);
            for (const MenuEntry& form : e.entries)
                sub->addAction(qtext(form.text))->setData(form.command);
            a->setMenu(sub);
        }
    }
}

void MainWindow::rebuildFileMenu()
{
    for (QAction* a : fileMenu_->actions())
        if (int command = a->data().toInt())
            actions_.erase(command);
    fileMenu_->clear();
    addEntries(fileMenu_, fileMenuEntries(recent_.fileMenu), actions_);
    for (QAction* a : fileMenu_->actions())
        if (int command = a->data().toInt(); command && enabled_.count(command))
            a->setEnabled(enabled_[command]);
}

QAction* MainWindow::action(int command) const
{
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::setCommandEnabled(int command, bool enabled)
{
    enabled_[command] = enabled;
    if (QAction* a = action(command))
        a->setEnabled(enabled);
}

bool MainWindow::commandEnabled(int command) const
{
    if (QAction* a = action(command))
        return a->isEnabled();
    auto it = enabled_.find(command);
    return it == enabled_.end() || it->second;
}

void MainWindow::setCommandChecked(int command, bool checked)
{
    if (QAction* a = action(command))
        a->setChecked(checked);
}

bool MainWindow::commandChecked(int command) const
{
    if (QAction* a = action(command))
        return a->isChecked();
    return false;
}

void MainWindow::setCopyAsTextEnabled(bool enabled)
{
    if (copyAsText_)
        copyAsText_->setEnabled(enabled);
}

void MainWindow::setToolbarButtonEnabled(int button, bool enabled)
{
    if (strip_)
        strip_->setButtonEnabled(button, enabled);
}

void MainWindow::searchMethodButtonChanged()
{
    if (strip_)
        strip_->setSearchMethod(editor_.searchMethod);
}

void MainWindow::charCodeButtonChanged()
{
    if (strip_)
        strip_->setCharCodeMode(editor_.view.charCodeMode);
    // The inspector's character follows the code.
    if (inspector_)
        inspector_->scheduleRefresh();
}

void MainWindow::showMenuHelp(int command) { setStatusHelpText(menuHelpText(command)); }

void MainWindow::setStatusHelpText(const std::optional<std::string>& text)
{
    if (text)
        statusHelpText_ = limitHelpText(*text);
    status_->setPartText(0, qtext(statusHelpText_));
}

// ---- commands -------------------------------------------------------------

void MainWindow::runCommand(int command) { dispatch_.run(command); }

void MainWindow::closeWindow()
{
    closing_ = true;
    close();
}

bool MainWindow::documentInUse() const { return checksumRunning(); }

void MainWindow::showChecksums() { showChecksumWindow(this, editor_); }

void MainWindow::showReplace() { showReplaceWindow(*this); }

void MainWindow::showGoTo() { showGotoDialog(*this); }

void MainWindow::focusSearchBox() { searchBox_->setFocus(Qt::ShortcutFocusReason); }

std::string MainWindow::searchText() const { return searchBox_->searchText(); }

void MainWindow::searchHistoryChanged() { searchBox_->setHistory(editor_.searchHistory.entries()); }

void MainWindow::recentFilesChanged() { rebuildFileMenu(); }

void MainWindow::setAlwaysOnTop(bool on)
{
    // Through the native window when there is one: changing the widget's
    // flags would hide it and lose its place and focus.
    if (QWindow* w = windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, on);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

void MainWindow::chooseFont()
{
    // A new font gives a new fitted width: the lock is off while the dialog
    // previews fonts and set again for the font the view ends with, after
    // the fit has resized the window.
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    chooseViewFont(editor_, *view_);
    QTimer::singleShot(0, this, [this] { applyWidthLock(); });
}

void MainWindow::redrawSearchEdit()
{
    if (!searchBox_)
        return;
    if (editor_.searchMethod != SearchJump) {
        searchBox_->setJumpColour(nullptr);
        return;
    }
    // The colours in which the view shows memory addresses and offsets.
    const bool address = shownSectionMap(editor_) != nullptr;
    const QColor colour = address ? QColor(0, 0, 128) : QColor(128, 0, 0);
    searchBox_->setJumpColour(&colour);
}

void MainWindow::postCommand(int command)
{
    QTimer::singleShot(0, this, [this, command] { runCommand(command); });
}

void MainWindow::showProperties() { showPropertiesWindow(this, editor_); }

void MainWindow::makeDesktopEntry() { makeDesktopEntryForThisProgram(editor_); }

void MainWindow::openPatchCreationWindow() { kx::openPatchCreationWindow(this, editor_, settings_); }

void MainWindow::openPatchApplicationWindow()
{
    // Takes the patch file a load handed over, if any.
    kx::openPatchApplicationWindow(this, editor_, settings_);
}

bool MainWindow::deleteSettings() { return kx::deleteSettings(editor_, settings_); }

bool MainWindow::translateAccelerator(int key, Qt::KeyboardModifiers modifiers)
{
    const auto k = acceleratorKeyOf(key, modifiers);
    if (!k)
        return false;
    const auto command = acceleratorCommand(acceleratorTable_, *k);
    if (!command)
        return false;
    runCommand(*command);
    return true;
}

// ---- frame ----------------------------------------------------------------

void MainWindow::layoutChildren()
{
    QWidget* client = centralWidget();
    const int cx = client->width();
    const int cy = client->height();
    const int sbHeight = status_->preferredHeight();
    status_->setPartEdges(statusPartEdges(cx, isMaximized(), status_->partWidths()));
    status_->setGeometry(0, cy - sbHeight, cx, sbHeight);
    // The strip's resize places its right group and the search box.
    strip_->setGeometry(0, 0, cx, kStripHeight);
    searchBox_->setGeometry(strip_->searchBoxGeometry());
    searchBox_->raise();
    const int viewHeight = std::max(0, cy - sbHeight - kStripHeight);
    int viewX = 0, viewWidth = cx;
    placeInspector(cx, kStripHeight, viewHeight, viewX, viewWidth);
    view_->setGeometry(viewX, kStripHeight, viewWidth, viewHeight);
    setStatusHelpText(std::nullopt);
    updateStatusPosition();
    updateStatusSize();
    updateStatusMode();
    if (!widthLockPosted_ && !lockAfterRestore_) {
        widthLockPosted_ = true;
        QTimer::singleShot(0, this, [this] {
            widthLockPosted_ = false;
            applyWidthLock();
        });
    }
}

void MainWindow::applyWidthLock()
{
    // Under window fit only the height can be dragged; a maximized window
    // fills the screen all the same.
    const bool lock = editor_.flags.has(status::WindowFit) && !editor_.flags.has(status::Maximized) && !isMaximized() &&
                      editor_.metrics.fitWidth > 0;
    if (!lock) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    // The width the fit gives, whether the vertical bar shows or not, so
    // that a drag never changes it.
    int w = editor_.metrics.fitWidth + view_->verticalScrollBarWidth();
    if (QScreen* s = screen())
        w = std::min(w, s->availableGeometry().width());
    setMinimumWidth(w);
    setMaximumWidth(w);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == centralWidget() && type == QEvent::Resize) {
        layoutChildren();
        return false;
    }
    // Files dropped on a child (the search box's field among them) open as
    // a drop on the window does; no child takes them as text.
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && target != this && target->window() == this)
            return takeFileDrag(event);
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    // A patch window has its own keys; the main window's tables rest.
    if (PatchWindow::current())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const auto k = acceleratorKeyOf(key->key(), key->modifiers());
    if (!k || !acceleratorCommand(acceleratorTable_, *k))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Keeps Qt's own shortcuts (the menu bar's among them) off the key,
        // so that it arrives as a key press here.
        event->accept();
        return true;
    }
    translateAccelerator(key->key(), key->modifiers());
    return true;
}

bool MainWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // The clipboard may have changed meanwhile.
        updatePasteAvailable(editor_);
        if (savedFocus_ && savedFocus_->window() == this)
            savedFocus_->setFocus(Qt::ActiveWindowFocusReason);
        break;
    case QEvent::WindowDeactivate:
        if (QWidget* f = focusWidget())
            savedFocus_ = f;
        break;
    default: break;
    }
    return QMainWindow::event(event);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMinimized) {
        if (editor_.flags.has(status::Maximized))
            restoreMaximized_ = true;
    } else if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        editor_.flags.set(status::Maximized, true);
        restoreMaximized_ = false;
    } else {
        editor_.flags.set(status::Maximized, false);
        restoreMaximized_ = false;
        // The lock waits for the restored size: applied now, it would keep
        // the maximized height that the window still has at this moment.
        lockAfterRestore_ = true;
        QTimer::singleShot(250, this, [this] {
            if (lockAfterRestore_) {
                lockAfterRestore_ = false;
                applyWidthLock();
            }
        });
        return;
    }
    applyWidthLock();
    if (centralWidget())
        layoutChildren();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    fixFrameSize();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    fixFrameSize();
    if (lockAfterRestore_ && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        lockAfterRestore_ = false;
        QTimer::singleShot(0, this, [this] { applyWidthLock(); });
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) { takeFileDrag(event); }

void MainWindow::dropEvent(QDropEvent* event) { takeFileDrag(event); }

bool MainWindow::takeFileDrag(QEvent* event)
{
    // While a patch window is open the main window takes nothing.
    if (PatchWindow::current())
        return false;
    auto* drag = static_cast<QDropEvent*>(event);
    switch (event->type()) {
    case QEvent::DragEnter:
        seenOnEnter_ = droppedLocalFiles(drag->mimeData());
        if (seenOnEnter_.empty())
            return false;
        drag->acceptProposedAction();
        return true;
    case QEvent::DragMove:
        if (seenOnEnter_.empty())
            return false;
        drag->acceptProposedAction();
        return true;
    case QEvent::Drop: {
        std::vector<std::string> paths = droppedLocalFiles(drag->mimeData());
        if (paths.empty())
            paths = seenOnEnter_;
        seenOnEnter_.clear();
        if (paths.empty())
            return false;
        drag->acceptProposedAction();
        // Taken once the drag is over, so that a save question does not keep
        // the drag's source waiting.
        QMetaObject::invokeMethod(
            this,
            [this, paths] {
                if (!PatchWindow::current())
                    takeDroppedFiles(this, editor_, paths);
            },
            Qt::QueuedConnection);
        return true;
    }
    default: return false;
    }
}

void MainWindow::fixFrameSize()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QMargins m(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                     frame.bottom() - inner.bottom());
    if (!m.isNull())
        frameMargins_ = m;
    // Once the decorations are known, the outer rectangle gets the size asked for.
    if (pendingFrameSize_ && !m.isNull()) {
        const QSize want = *pendingFrameSize_ - QSize(m.left() + m.right(), m.top() + m.bottom());
        pendingFrameSize_.reset();
        resize(want);
    }
}

void MainWindow::placeFrame(const WindowRect& w)
{
    const QRect rect(w.left, w.top, w.width(), w.height());
    bool onScreen = false;
    for (QScreen* screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(rect);
    // The frame's size is known only once the window manager has framed the
    // window: until then the client gets the whole size, and the decorations
    // are taken off when they are known.
    resize(rect.size());
    pendingFrameSize_ = rect.size();
    if (onScreen)
        move(rect.topLeft()); // a window's position is its frame's
    fixFrameSize();
}

WindowRect MainWindow::normalFrame() const
{
    QRect r;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        r = normalGeometry().isValid() ? normalGeometry() : geometry();
        r = r.marginsAdded(frameMargins_);
    } else {
        r = frameGeometry();
    }
    return WindowRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// ---- status bar -----------------------------------------------------------

void MainWindow::updateStatusPosition()
{
    // Every caret move and every change of the bytes ends here.
    if (inspector_)
        inspector_->scheduleRefresh();
    const ViewState& v = editor_.view;
    if (!v.hasSelection()) {
        status_->setPartText(1, QString::asprintf("%08X", unsigned(v.caretOffset())));
        return;
    }
    const std::int32_t n = v.selectionEnd - v.selectionStart;
    status_->setPartText(1, QString::asprintf("%08X-%08X %X(%i)bytes", unsigned(v.selectionStart),
                                              unsigned(v.selectionEnd - 1), unsigned(n), n));
}

void MainWindow::updateStatusSize() { status_->setPartText(2, QString::asprintf("%d bytes", editor_.doc.length)); }

void MainWindow::updateStatusMode()
{
    status_->setModePart(inputModeOf(editor_.doc.editProhibited, editor_.view.insertMode));
}

// ---- documents and closing -------------------------------------------------

void MainWindow::loadFromCommandLine(const std::string& path)
{
    editor_.doc.pendingPath = expandLongPath(path);
    loadDocument(editor_);
}

void MainWindow::setTitle(const std::string& title) { setWindowTitle(qtext(title)); }

void MainWindow::addRecentFile(const std::string& path)
{
    kx::addRecentFile(recent_, path);
    rebuildFileMenu();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (closing_ || exitRequested(editor_)) {
        closing_ = true;
        saveSettingsAtClose();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::saveSettingsAtClose()
{
    if (!settings_ || !editor_.settingsSaveEnabled)
        return;
    saveSettings(*settings_, editor_, normalFrame(), recent_);
}

} // namespace kx
