// Converts an X window dump (xwd, TrueColor ZPixmap of 24 or 32 bits per
// pixel) to PNG, so that end-to-end tests can keep and check screenshots
// without any image suite.

#include <QImage>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Header fields are read with the high byte first: 00 00 01 02 gives 258. The caller must make
// sure that at + 3 is inside the data.
std::uint32_t be32(const std::vector<unsigned char>& d, std::size_t at)
{
    return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) | (std::uint32_t(d[at + 2]) << 8) |
           std::uint32_t(d[at + 3]);
}

// Counts the zero bits below the mask: 0x00ff0000 gives 16. The test for zero keeps an empty mask
// from looping forever.
int shiftOf(std::uint32_t mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s in.xwd out.png\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened gives no bytes and fails the size check.
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 100) {
        std::fprintf(stderr, "not an xwd file\n");
        return 1;
    }
    // Includes the window name after the fixed 100 bytes, so the size must be read from the file.
    const std::uint32_t headerSize = be32(d, 0);
    const std::uint32_t format = be32(d, 8);
    const std::uint32_t width = be32(d, 16), height = be32(d, 20);
    const std::uint32_t byteOrder = be32(d, 28);
    const std::uint32_t bitsPerPixel = be32(d, 44);
    const std::uint32_t bytesPerLine = be32(d, 48);
    const std::uint32_t redMask = be32(d, 56), greenMask = be32(d, 60), blueMask = be32(d, 64);
    const std::uint32_t colours = be32(d, 76);
    // The colour table, 12 bytes an entry, lies before the pixels even though its colours are not
    // used here. Widening first avoids 32-bit overflow.
    const std::size_t pixels = std::size_t(headerSize) + std::size_t(colours) * 12;
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) ||
        pixels + std::size_t(bytesPerLine) * height > d.size()) {
        std::fprintf(stderr, "unsupported xwd file\n");
        return 1;
    }
    const int bytes = int(bitsPerPixel / 8);
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows may be padded, so they are stepped by bytesPerLine, not by width.
        const unsigned char* row = d.data() + pixels + std::size_t(y) * bytesPerLine;
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + std::size_t(x) * bytes;
            std::uint32_t v = 0;
            // Order 0 puts the first byte lowest: 10 20 30 00 becomes 0x00302010, otherwise
            // 0x10203000.
            for (int i = 0; i < bytes; ++i)
                v |= std::uint32_t(p[i]) << (byteOrder == 0 ? 8 * i : 8 * (bytes - 1 - i));
            const int r = int((v & redMask) >> shiftOf(redMask));
            const int g = int((v & greenMask) >> shiftOf(greenMask));
            const int b = int((v & blueMask) >> shiftOf(blueMask));
            image.setPixel(int(x), int(y), qRgb(r, g, b));
        }
    }
    return image.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
