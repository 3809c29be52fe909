/*
 * Supplies the desktop code with what only Qt can tell it: the icon files out of the compiled-in
 * resources and the path of the running executable, both as plain strings. Dropped files go on to
 * the editor once the window has come forward.
 */
#include "shell/qt/shell_actions.h"

#include "platform/qt/artwork.h"
#include "shell/desktop_entry.h"
#include "shell/shell_integration.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>

namespace kx {

std::vector<std::pair<int, std::string>> programIconFiles()
{
    programIcon(); // makes sure the resources are registered
    std::vector<std::pair<int, std::string>> files;
    for (int size : kProgramIconSizes) {
        QFile file(QString::fromLatin1(programIconResource(size)));
        // A size whose resource does not open is left out, so the list can be shorter than
        // kProgramIconSizes, or empty.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray bytes = file.readAll();
        files.emplace_back(size, std::string(bytes.constData(), std::size_t(bytes.size())));
    }
    return files;
}

void makeDesktopEntryForThisProgram(Editor& ed)
{
    QByteArray exe = QCoreApplication::applicationFilePath().toLocal8Bit();
    makeDesktopEntry(ed, std::string(exe.constData(), std::size_t(exe.size())), defaultDataHome(), programIconFiles());
}

void takeDroppedFiles(QWidget* window, Editor& ed, const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    if (window) {
        window->raise();
        window->activateWindow();
    }
    openDroppedFiles(ed, paths);
}

} // namespace kx
