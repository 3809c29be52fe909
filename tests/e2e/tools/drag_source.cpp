// A drag source for end-to-end tests: a small window that, when the mouse
// is pressed on it, starts a drag of the file URLs named on its command
// line. xdotool presses on it, moves to the target and releases.
//
//     drag_source FILE...
//
// It prints "ready" once it is shown and "dropped" or "refused" when the
// drag ends, then waits for the next press.

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls))
    {
        setWindowTitle(QStringLiteral("kx-drag-source"));
        resize(120, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 128, 128));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QString::number(urls_.size()) + QStringLiteral(" files"));
    }
    void showEvent(QShowEvent*) override
    {
        std::printf("ready\n");
        std::fflush(stdout);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* drag = new QDrag(this);
        auto* carried = new QMimeData;
        carried->setUrls(urls_);
        drag->setMimeData(carried);
        Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
        std::printf(result == Qt::IgnoreAction ? "refused\n" : "dropped\n");
        std::fflush(stdout);
    }

private:
    QList<QUrl> urls_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i)
        urls.append(QUrl::fromLocalFile(QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath()));
    if (urls.isEmpty()) {
        std::fprintf(stderr, "usage: drag_source FILE...\n");
        return 2;
    }
    DragSource source(urls);
    source.move(0, 0);
    source.show();
    return app.exec();
}
