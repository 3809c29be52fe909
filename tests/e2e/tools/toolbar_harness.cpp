// A window that holds the toolbar strip with its two drop-down menus, the
// properties window and a drop target, so that end-to-end tests can drive
// them under a real X server before they live in the main window. It
// prints what happens, one line each:
//
//     command N     a toolbar button sent its command
//     menu N        a drop-down item was chosen
//     help N        the status bar would explain command N
//     helptext T    the status bar would show T
//     loaded PATH   a dropped file was opened
//     message T -> A   a message box and its answer
//     shown B X Y W H / hidden B ...   drop-down menu of button B
//     strip X Y W   where the strip is on the screen
//
//     toolbar_harness [FILE]   (FILE: the document the properties show)

#include "editor/document_io.h"
#include "editor/editor.h"
#include "platform/qt/qt_prompts.h"
#include "shell/qt/properties_window.h"
#include "shell/qt/shell_actions.h"
#include "shell/qt/toolbar_strip.h"

#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace kx {
namespace {

void say(const char* what, const QString& value)
{
    std::printf("%s %s\n", what, value.toUtf8().constData());
    std::fflush(stdout);
}

class PrintingSink : public ShellSink {
public:
    void setTitle(const std::string&) override {}
    void setCommandEnabled(int, bool) override {}
    void setCopyAsTextEnabled(bool) override {}
    void setToolbarButtonEnabled(int, bool) override {}
    void updateStatusPosition() override {}
    void updateStatusSize() override {}
    void updateStatusMode() override {}
    void setCommandChecked(int, bool) override {}
    void addRecentFile(const std::string&) override {}
    void redrawSearchEdit() override {}
    void postCommand(int command) override { say("posted", QString::number(command)); }
};

// The real message boxes, with each question and its answer told.
class TellingPrompts : public QtPrompts {
public:
    using QtPrompts::QtPrompts;
    Answer messageBox(const std::string& text, unsigned style, Owner owner) override
    {
        Answer a = QtPrompts::messageBox(text, style, owner);
        say("message", QString::fromUtf8(text.c_str()).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) +
                           QStringLiteral(" -> %1").arg(int(a)));
        return a;
    }
};

class Harness : public QMainWindow {
public:
    Harness()
    {
        setWindowTitle(QStringLiteral("kx-toolbar-harness"));
        setAcceptDrops(true);
        auto* central = new QWidget(this);
        auto* layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        strip_ = new ToolbarStrip(central);
        layout->addWidget(strip_);
        layout->addStretch(1);
        setCentralWidget(central);

        QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
        QAction* properties = edit->addAction(QStringLiteral("プロパティ(&O)...\tAlt+Enter"));
        connect(properties, &QAction::triggered, this, [this] { showPropertiesWindow(this, editor_); });
        auto* altEnter = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Return), this);
        connect(altEnter, &QShortcut::activated, this, [this] { showPropertiesWindow(this, editor_); });

        QMenu* search = menuBar()->addMenu(QStringLiteral("検索(&S)"));
        QMenu* methods = search->addMenu(QStringLiteral("検索方法"));
        addRadioItems(methods, 40027,
                      {"文字列検索(&S)", "文字列検索(英字大小区別)(&A)", "データ検索(&D)", "ジャンプ(&J)"},
                      [this](int i) { strip_->setSearchMethod(i); });
        QMenu* settings = menuBar()->addMenu(QStringLiteral("設定(&C)"));
        QMenu* codes = settings->addMenu(QStringLiteral("文字コード(&C)"));
        addRadioItems(codes, 40017, {"&ASCII", "&Shift-JIS", "&Unicode"}, [this](int i) { strip_->setCharCodeMode(i); });
        codes->actions()[1]->setChecked(true);
        strip_->setDropdownMenu(kSearchMethodButton, methods);
        strip_->setDropdownMenu(kCharCodeButton, codes);
        methods->setObjectName(QStringLiteral("7"));
        codes->setObjectName(QStringLiteral("10"));
        methods->installEventFilter(this);
        codes->installEventFilter(this);

        connect(strip_, &ToolbarStrip::commandChosen, this, [](int c) { say("command", QString::number(c)); });
        connect(strip_, &ToolbarStrip::commandHelpRequested, this, [](int c) { say("help", QString::number(c)); });
        connect(strip_, &ToolbarStrip::helpTextRequested, this, [](const QString& t) { say("helptext", "'" + t + "'"); });
        // Copy is enabled, as with a selection; the rest keep their first states.
        strip_->setButtonEnabled(5, true);
        strip_->installEventFilter(this);
        resize(640, 300);
    }
    Editor& editor() { return editor_; }

protected:
    // Tells where the strip is on the screen whenever it paints somewhere new.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == strip_ && event->type() == QEvent::Paint)
            reportStrip();
        if (watched == strip_ && std::getenv("KX_HARNESS_TRACE") &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
            say(event->type() == QEvent::MouseButtonPress ? "trace-press" : "trace-release", QString());
        // A menu that shows says which button's it is and where it is.
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                QRect g = menu->geometry();
                say(event->type() == QEvent::Show ? "shown" : "hidden",
                    QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(menu->objectName())
                        .arg(g.x())
                        .arg(g.y())
                        .arg(g.width())
                        .arg(g.height()));
            }
        }
        return QMainWindow::eventFilter(watched, event);
    }
    void moveEvent(QMoveEvent* event) override
    {
        QMainWindow::moveEvent(event);
        reportStrip();
    }
    void reportStrip()
    {
        QPoint at = strip_->mapToGlobal(QPoint(0, 0));
        if (at != lastStripAt_) {
            lastStripAt_ = at;
            say("strip", QStringLiteral("%1 %2 %3").arg(at.x()).arg(at.y()).arg(strip_->width()));
        }
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        seenOnEnter_ = droppedLocalFiles(event->mimeData());
        if (!seenOnEnter_.empty())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        std::vector<std::string> paths = droppedLocalFiles(event->mimeData());
        if (paths.empty())
            paths = seenOnEnter_;
        event->acceptProposedAction();
        // Opened once the drag is over, so that a save question does not
        // hold the drag source waiting.
        QMetaObject::invokeMethod(
            this,
            [this, paths] {
                takeDroppedFiles(this, editor_, paths);
                say("loaded", QString::fromLocal8Bit(editor_.doc.path.c_str()));
            },
            Qt::QueuedConnection);
    }

private:
    void addRadioItems(QMenu* menu, int first, std::initializer_list<const char*> texts, std::function<void(int)> chosen)
    {
        auto* group = new QActionGroup(menu);
        int i = 0;
        for (const char* text : texts) {
            QAction* a = menu->addAction(QString::fromUtf8(text));
            a->setCheckable(true);
            group->addAction(a);
            int command = first + i;
            connect(a, &QAction::triggered, this, [command, i, chosen] {
                say("menu", QString::number(command));
                chosen(i);
            });
            ++i;
        }
        menu->actions()[0]->setChecked(true);
    }

    TellingPrompts prompts_{[this](Owner) { return static_cast<QWidget*>(this); }};
    PrintingSink sink_;
    Editor editor_{prompts_, sink_};
    ToolbarStrip* strip_ = nullptr;
    QPoint lastStripAt_{-1, -1};
    std::vector<std::string> seenOnEnter_;
};

} // namespace
} // namespace kx

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kx::Harness harness;
    if (argc > 1) {
        harness.editor().doc.pendingPath = argv[1];
        kx::loadDocument(harness.editor());
    }
    harness.move(0, 0);
    harness.show();
    return app.exec();
}
