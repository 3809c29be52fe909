/*
 * Gives the windows over the main one their common set-up as free functions, which a QDialog can
 * call as well as OwnedWindow; in OwnedWindow, Escape goes through close(), so closeEvent hands
 * back activation for it too.
 */
#include "shell/qt/owned_window.h"

#include <QKeyEvent>

namespace kx {

void setUpOwnedWindow(QWidget* window, const char* title, Qt::WindowModality modality)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(modality);
    window->setWindowTitle(qtext(title));
}

void setFixedFace(QWidget* window, QSize size)
{
    window->setFixedSize(size);
    QFont small = window->font();
    small.setPointSize(9);
    window->setFont(small);
}

OwnedWindow::OwnedWindow(QWidget* owner, const char* title, Escape escape)
    : QWidget(owner, kOwnedWindowFlags), escape_(escape)
{
    setUpOwnedWindow(this, title, Qt::WindowModal);
}

void OwnedWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape::Plain wants the bare key: Shift+Escape then falls through to QWidget's handler.
    if (event->key() == Qt::Key_Escape &&
        (escape_ == Escape::WithAnyModifiers || event->modifiers() == Qt::NoModifier)) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OwnedWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (QWidget* owner = parentWidget())
        owner->activateWindow();
}

} // namespace kx
