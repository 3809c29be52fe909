// Reads a screen dump written by `xwd` (true-colour, as Xvfb gives), saves it
// as a PNG to look at, and prints each colour it holds with its pixel count:
//     xwd_to_png in.xwd out.png  ->  "#rrggbb count" lines
// End-to-end tests check a window's colours with it.

#include <QImage>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace {

std::uint32_t card32(const std::vector<unsigned char>& d, std::size_t at)
{
    return std::uint32_t(d[at]) << 24 | std::uint32_t(d[at + 1]) << 16 | std::uint32_t(d[at + 2]) << 8 | d[at + 3];
}

int fail(const char* why)
{
    std::fprintf(stderr, "xwd_to_png: %s\n", why);
    return 1;
}

// The channel under `mask`, widened to 8 bits.
int channel(std::uint32_t pixel, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask >> shift & 1))
        ++shift;
    const std::uint32_t max = mask >> shift;
    return int((((pixel & mask) >> shift) * 255 + max / 2) / max);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: xwd_to_png in.xwd out.png");
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 100)
        return fail("not a screen dump");
    // The header's fields, each a big-endian 32-bit number.
    const std::uint32_t headerSize = card32(d, 0), version = card32(d, 4), format = card32(d, 8);
    const std::uint32_t width = card32(d, 16), height = card32(d, 20), byteOrder = card32(d, 28);
    const std::uint32_t bitsPerPixel = card32(d, 44), bytesPerLine = card32(d, 48);
    const std::uint32_t red = card32(d, 56), green = card32(d, 60), blue = card32(d, 64);
    const std::uint32_t colours = card32(d, 76);
    if (version != 7 || format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24))
        return fail("only true-colour ZPixmap dumps are read");
    const std::uint64_t start = std::uint64_t(headerSize) + std::uint64_t(colours) * 12;
    if (start + std::uint64_t(bytesPerLine) * height > d.size() || bytesPerLine < width * (bitsPerPixel / 8))
        return fail("the dump is cut short");

    QImage image(int(width), int(height), QImage::Format_RGB32);
    std::map<std::uint32_t, std::uint64_t> counts;
    const std::size_t step = bitsPerPixel / 8;
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = d.data() + start + std::uint64_t(y) * bytesPerLine;
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            for (std::size_t b = 0; b < step; ++b) {
                const unsigned char byte = row[x * step + b];
                pixel |= byteOrder == 0 ? std::uint32_t(byte) << (8 * b) : std::uint32_t(byte) << (8 * (step - 1 - b));
            }
            const QRgb rgb = qRgb(channel(pixel, red), channel(pixel, green), channel(pixel, blue));
            image.setPixel(int(x), int(y), rgb);
            ++counts[rgb & 0xFFFFFF];
        }
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG"))
        return fail("cannot write the picture");
    for (const auto& [rgb, n] : counts)
        std::printf("#%06x %llu\n", unsigned(rgb), static_cast<unsigned long long>(n));
    return 0;
}
