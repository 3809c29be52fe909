/*
 * Checks which files a drop yields, and then the sizes, colours and layout of the drawn icons and
 * toolbar pictures. The artwork is rendered to images and examined pixel by pixel where its layout
 * matters, so no window is needed.
 */
#include "shell/qt/shell_actions.h"

#include "platform/qt/artwork.h"

#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

#include <gtest/gtest.h>
#include <set>

namespace kx {
namespace {

TEST(DroppedData, LocalFilesInTheirOrderAndNothingElse)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/b c.bin")), QUrl(QStringLiteral("https://example.org/x")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/日本.bin")), QUrl::fromLocalFile(QStringLiteral("/a"))});
    // The web address is left out and the others keep their order, with the space and the Japanese
    // letters decoded to UTF-8.
    EXPECT_EQ(droppedLocalFiles(&data), (std::vector<std::string>{"/tmp/b c.bin", "/tmp/日本.bin", "/a"}));
    QMimeData text;
    // Plain text that looks like a path is not a URL and gives no file.
    text.setText(QStringLiteral("/tmp/not-a-url"));
    EXPECT_TRUE(droppedLocalFiles(&text).empty());
    EXPECT_TRUE(droppedLocalFiles(nullptr).empty());
}

TEST(Artwork, IconFilesAreThePicturesOfTheirSizes)
{
    auto files = programIconFiles();
    ASSERT_EQ(files.size(), 6u);
    for (const auto& [size, png] : files) {
        QImage img = QImage::fromData(QByteArray(png.data(), qsizetype(png.size())), "PNG");
        EXPECT_EQ(img.size(), QSize(size, size)) << size;
    }
    EXPECT_EQ(programIcon().availableSizes().size(), 6);
}

TEST(Artwork, ToolbarBitmapIsSixteenColoursOnLightGrey)
{
    QImage bitmap = toolbarBitmap().toImage();
    EXPECT_EQ(bitmap.size(), QSize(156, 62));
    QImage rgb = bitmap.convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            colours.insert(rgb.pixel(x, y));
    EXPECT_LE(colours.size(), 16u);
    EXPECT_EQ(rgb.pixel(0, 0), qRgb(192, 192, 192));
    // Every picture has something drawn in it, and its last row and column
    // are background, so a pressed copy picks up nothing of its neighbour.
    struct Area {
        int x, y, w, h;
    };
    // The pictures tile the bitmap from a one-pixel margin. The last one starts at 34 + 61 = 95
    // across and 34 + 14 = 48 down, and ends exactly at 156 by 62.
    std::vector<Area> areas;
    for (int k = 0; k < 9; ++k)
        areas.push_back({17 * k + 1, 1, 17, 16});
    for (int k = 2; k < 9; ++k)
        areas.push_back({17 * k + 1, 17, 17, 16});
    for (int m = 0; m < 3; ++m)
        areas.push_back({1, 20 + 14 * m, 33, 14});
    for (int t = 0; t < 4; ++t)
        areas.push_back({34 + 61 * (t % 2), 34 + 14 * (t / 2), 61, 14});
    for (const Area& a : areas) {
        int ink = 0;
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x)
                if (rgb.pixel(x, y) != qRgb(192, 192, 192)) {
                    ++ink;
                    // Ink is allowed up to the second last row and column of its area only.
                    EXPECT_TRUE(x < a.x + a.w - 1 && y < a.y + a.h - 1) << a.x << "," << a.y << " at " << x << "," << y;
                }
        EXPECT_GT(ink, 20) << a.x << "," << a.y;
    }
}

} // namespace
} // namespace kx
