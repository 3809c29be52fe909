#pragma once
// A main window shown as a user meets it, and keys pressed as a user presses
// them: to the focused widget through the application, so that the
// accelerators see them first.

#include "editor/qt/kx_edit.h"
#include "shell/qt/main_window.h"
#include "widgets/event_wait.h"

#include <QApplication>
#include <QKeyEvent>

#include <string>

namespace kx::test {

inline void pressKey(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &up);
}

// The same to whichever widget has the focus, the window's view when none
// has it (the window is not active yet).
inline void pressKey(MainWindow& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.view();
    pressKey(target, key, mods, text);
}

struct ShownMainWindow {
    MainWindow w;
    explicit ShownMainWindow(const std::string& file = {}, const StartupSettings* startup = nullptr)
        : w(nullptr, startup)
    {
        w.show();
        w.activateWindow();
        settle();
        if (!file.empty())
            w.loadFromCommandLine(file);
        w.view()->setFocus();
        settle();
    }
    ~ShownMainWindow() { w.editor().doc.modifiedBalance = 0; }
};

} // namespace kx::test
