// Saves the whole X screen (or a part) as a PNG, for looking at what a test
// left on it, or prints the colour of one pixel as #rrggbb:
//
//     screen_grab OUT.png [X Y W H]
//     screen_grab --pixel X Y

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--pixel") {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return 1;
        QImage dot = screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), 1, 1).toImage();
        if (dot.isNull())
            return 1;
        std::printf("%s\n", QColor(dot.pixel(0, 0)).name().toLatin1().constData());
        return 0;
    }
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: screen_grab OUT.png [X Y W H]\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    QPixmap shot = argc == 6 ? screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                                  std::atoi(argv[5]))
                             : screen->grabWindow(0);
    return shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
