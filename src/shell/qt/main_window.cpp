#include "shell/qt/main_window.h"

#include "core/document_io.h"
#include "core/paths.h"
#include "view/qt/row_preview.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>

namespace kx {

MainWindow::MainWindow()
    : prompts_([this](Owner) -> QWidget* { return this; }), editor_(prompts_, *this)
{
    setWindowTitle(QStringLiteral("Kestrix"));
    view_ = new RowPreview(editor_, this);
    setCentralWidget(view_);
    sizeLabel_ = new QLabel(this);
    statusBar()->addWidget(sizeLabel_, 1);
    updateStatusSize();
    resize(700, 480);
}

void MainWindow::loadFromCommandLine(const std::string& path)
{
    editor_.doc.pendingPath = expandLongPath(path);
    loadDocument(editor_);
    view_->documentChanged();
}

void MainWindow::setTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void MainWindow::updateStatusSize()
{
    sizeLabel_->setText(QString::asprintf("%d bytes", editor_.doc.length));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (exitRequested(editor_))
        event->accept();
    else
        event->ignore();
}

} // namespace kx
