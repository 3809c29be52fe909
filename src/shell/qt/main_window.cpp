#include "shell/qt/main_window.h"

#include "editor/clipboard_ops.h"
#include "editor/document_io.h"
#include "editor/edit_ops.h"
#include "core/paths.h"
#include "shell/command_ids.h"
#include "view/caret_selection.h"
#include "view/qt/kx_edit.h"
#include "editor/view_input.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

namespace kx {

MainWindow::MainWindow(SettingsStore* settings, const StartupSettings* startup)
    : prompts_([this](Owner) -> QWidget* { return this; }), editor_(prompts_, *this), settings_(settings)
{
    if (startup) {
        editor_.viewFont = startup->viewFont;
        editor_.flags = startup->flags;
    }
    setWindowTitle(QStringLiteral("Kestrix"));
    // The view sits at (0, 27), below the toolbar's strip.
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new QWidget(central);
    strip->setObjectName(QStringLiteral("toolbarStrip"));
    strip->setFixedHeight(27);
    column->addWidget(strip);
    view_ = new KXEdit(editor_, central);
    column->addWidget(view_, 1);
    setCentralWidget(central);
    view_->setCommandEnabledQuery([this](int command) { return commandEnabled(command); });
    connect(view_, &KXEdit::commandChosen, this, &MainWindow::runCommand);
    connect(view_, &KXEdit::acceleratorsChanged, this, &MainWindow::useAccelerators);

    helpLabel_ = new QLabel(this);
    positionLabel_ = new QLabel(this);
    positionLabel_->setMinimumWidth(220);
    sizeLabel_ = new QLabel(this);
    sizeLabel_->setMinimumWidth(100);
    modeLabel_ = new QLabel(this);
    modeLabel_->setMinimumWidth(36);
    statusBar()->addWidget(helpLabel_, 1);
    statusBar()->addPermanentWidget(positionLabel_);
    statusBar()->addPermanentWidget(sizeLabel_);
    statusBar()->addPermanentWidget(modeLabel_);
    makeAccelerators();
    remakeCaret(editor_);
    updateStatusPosition();
    updateStatusSize();
    if (settings_)
        readCreationSettings(*settings_, editor_, recent_);
    resize(700, 480);
    view_->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow()
{
    // The view goes first: it refers to the editor, and its focus-out must not
    // reach shortcuts that are already gone.
    disconnect(view_, nullptr, this, nullptr);
    delete takeCentralWidget();
}

void MainWindow::makeAccelerators()
{
    // Ctrl+A, C, V and X belong to the view's table only, so that they reach
    // an edit field that has the focus; the others are in both tables.
    struct Key { QKeySequence keys; int command; bool viewOnly; };
    const Key keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_A), cmd::SelectAll, true},
        {QKeySequence(Qt::CTRL | Qt::Key_C), cmd::Copy, true},
        {QKeySequence(Qt::CTRL | Qt::Key_V), cmd::Paste, true},
        {QKeySequence(Qt::CTRL | Qt::Key_X), cmd::Cut, true},
        {QKeySequence(Qt::CTRL | Qt::Key_S), cmd::Save, false},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), cmd::Redo, false},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), cmd::Undo, false},
    };
    for (const Key& k : keys) {
        auto* shortcut = new QShortcut(k.keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        const int command = k.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { runCommand(command); });
        if (k.viewOnly) {
            shortcut->setEnabled(false);
            viewOnlyKeys_.push_back(shortcut);
        }
    }
}

void MainWindow::useAccelerators(int table)
{
    for (QShortcut* s : viewOnlyKeys_)
        s->setEnabled(table == kViewAccelerators);
}

void MainWindow::runCommand(int command)
{
    Editor& ed = editor_;
    switch (command) {
    case cmd::Undo: undo(ed); break;
    case cmd::Redo: redo(ed); break;
    case cmd::Cut: cutSelection(ed); break;
    case cmd::Copy: copySelection(ed, CopyForm::Binary); break;
    case cmd::Paste: pasteClipboard(ed); break;
    case cmd::Delete: deleteAtCaret(ed, false); break;
    case cmd::SelectAll: selectAll(ed); break;
    case cmd::Save: saveCommand(ed); break;
    case 40042: case 40043: case 40044: case 40045:
        openRecentFile(ed, recent_, command - kFirstRecentCommand);
        break;
    case 40021: copySelection(ed, CopyForm::String); break;
    case 40022: copySelection(ed, CopyForm::HexSequence); break;
    case 40023: copySelection(ed, CopyForm::DumpList); break;
    case 40024: copySelection(ed, CopyForm::SourceArray); break;
    default: break;
    }
}

void MainWindow::setCommandEnabled(int command, bool enabled) { enabled_[command] = enabled; }

bool MainWindow::commandEnabled(int command) const
{
    auto it = enabled_.find(command);
    return it == enabled_.end() || it->second;
}

void MainWindow::updateStatusPosition()
{
    const ViewState& v = editor_.view;
    if (!v.hasSelection()) {
        positionLabel_->setText(QString::asprintf("%08X", unsigned(v.caretOffset())));
        return;
    }
    const std::int32_t n = v.selectionEnd - v.selectionStart;
    positionLabel_->setText(QString::asprintf("%08X-%08X %X(%i)bytes", unsigned(v.selectionStart),
                                              unsigned(v.selectionEnd - 1), unsigned(n), n));
}

void MainWindow::updateStatusMode()
{
    const char* text = editor_.doc.editProhibited ? "編禁" : editor_.view.insertMode ? "挿入" : "上書";
    modeLabel_->setText(QString::fromUtf8(text));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    updateStatusPosition();
    updateStatusSize();
    updateStatusMode();
}

void MainWindow::loadFromCommandLine(const std::string& path)
{
    editor_.doc.pendingPath = expandLongPath(path);
    loadDocument(editor_);
}

void MainWindow::setTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void MainWindow::updateStatusSize()
{
    sizeLabel_->setText(QString::asprintf("%d bytes", editor_.doc.length));
}

void MainWindow::addRecentFile(const std::string& path) { kx::addRecentFile(recent_, path); }

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (exitRequested(editor_)) {
        saveSettingsAtClose();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::saveSettingsAtClose()
{
    if (!settings_)
        return;
    // Minimized from maximized still counts as maximized: it comes back so.
    editor_.flags.set(status::Maximized, (windowState() & Qt::WindowMaximized) != 0);
    QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    WindowRect r{normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height()};
    saveSettings(*settings_, editor_, r, recent_);
}

} // namespace kx
