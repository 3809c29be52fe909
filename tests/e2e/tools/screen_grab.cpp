// Saves the whole X screen (or a part) as a PNG, for looking at what a test
// left on it, or prints the colour of one pixel as #rrggbb:
//
//     screen_grab OUT.png [X Y W H]
//     screen_grab --pixel X Y
//     screen_grab --column X Y H      (the colours of H pixels down from X,Y, #rrggbb a line)
//     screen_grab --colours FILE.png    (every colour in the picture, #rrggbb a line)

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // One pixel is a column one pixel high.
    const bool pixel = argc == 4 && QByteArray(argv[1]) == "--pixel";
    if (pixel || (argc == 5 && QByteArray(argv[1]) == "--column")) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return 1;
        const int height = pixel ? 1 : std::atoi(argv[4]);
        QImage column = screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), 1, height).toImage();
        if (column.isNull())
            return 1;
        for (int y = 0; y < column.height(); ++y)
            std::printf("%s\n", QColor(column.pixel(0, y)).name().toLatin1().constData());
        return 0;
    }
    if (argc == 3 && QByteArray(argv[1]) == "--colours") {
        QImage picture(QString::fromLocal8Bit(argv[2]));
        if (picture.isNull())
            return 1;
        picture = picture.convertToFormat(QImage::Format_RGB32);
        std::set<QRgb> seen;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                seen.insert(picture.pixel(x, y) & 0xFFFFFF);
        for (QRgb c : seen)
            std::printf("#%06X\n", unsigned(c));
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
