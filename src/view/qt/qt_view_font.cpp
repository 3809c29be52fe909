#include "view/qt/qt_view_font.h"

#include "platform/cp932.h"
#include "view/qt/japanese_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace kx {
namespace {

constexpr int kDefaultPixelSize = 16;

QString fromCp932(const char* text, std::int32_t count)
{
    std::u16string units = cp932::toUtf16(std::string_view(text, std::size_t(count)));
    return QString::fromUtf16(units.data(), qsizetype(units.size()));
}

bool wholePixel(double v) { return std::fabs(v - std::round(v)) < 1e-6; }

// Half-width advance when every probe measures the same, else 0.
double fixedCell(const QFont& font)
{
    const QFontMetricsF m(font);
    const double w = m.horizontalAdvance(QLatin1Char('0'));
    for (QChar c : QStringLiteral("iW.+ Mj"))
        if (std::fabs(m.horizontalAdvance(c) - w) > 1e-6)
            return 0;
    return w;
}

} // namespace

QString systemJapaneseFixedFamily()
{
    static const QString family = [] {
        if (const std::optional<QString> japanese = installedJapaneseFamily(true))
            return *japanese;
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

bool isFixedPitchFamily(const QString& family)
{
    static QHash<QString, bool> known;
    auto it = known.find(family);
    if (it != known.end())
        return *it;
    QFont font(family);
    font.setPixelSize(kDefaultPixelSize);
    const bool fixed = QFontInfo(font).family().compare(family, Qt::CaseInsensitive) == 0 && fixedCell(font) > 0;
    known.insert(family, fixed);
    return fixed;
}

QFont makeViewQFont(const ViewFont& d)
{
    QFont font(d.faceName.empty() ? systemJapaneseFixedFamily() : QString::fromStdString(d.faceName));
    font.setStyleHint(QFont::TypeWriter);
    // A face without Japanese glyphs keeps its own for the rest.
    font = withJapaneseFallback(font, true);
    font.setWeight(QFont::Weight(std::clamp(d.weight == 0 ? 400 : d.weight, 1, 1000)));
    font.setItalic(d.italic);
    // Heights are logical units as a font description has them: negative is
    // the character height, positive the cell height; both taken as pixels.
    int px = d.height == 0 ? kDefaultPixelSize : std::abs(d.height);
    font.setPixelSize(std::max(px, 1));
    // Prefer the nearest size at which half-width cells are whole pixels, so
    // that every column sits on its own pixel (IPAGothic: even sizes).
    if (!wholePixel(fixedCell(font)) && fixedCell(font) > 0) {
        for (int delta : {1, -1, 2, -2}) {
            QFont probe = font;
            if (px + delta < 1)
                continue;
            probe.setPixelSize(px + delta);
            if (wholePixel(fixedCell(probe))) {
                font = probe;
                break;
            }
        }
    }
    if (d.width > 0) {
        const double natural = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
        if (natural > 0)
            font.setStretch(std::clamp(int(std::lround(100.0 * d.width / natural)), 1, 4000));
    }
    return font;
}

ViewFont viewFontFromQFont(const QFont& font, const ViewFont& base)
{
    ViewFont d = base;
    d.faceName = font.family().toStdString();
    const int px = font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * 96.0 / 72.0));
    d.height = -std::max(px, 1);
    d.width = 0;
    d.weight = int(font.weight());
    d.italic = font.italic();
    return d;
}

QtFontMeasure::QtFontMeasure(const QFont& font) : font_(font)
{
    const QFontMetricsF m(font_);
    valid_ = m.height() > 0;
    cell_ = fixedCell(font_);
    height_ = std::int32_t(std::ceil(m.height() - 1e-6));
}

TextExtent QtFontMeasure::textExtent(const char* text, std::int32_t count) const
{
    // Fixed pitch: the advances add exactly; otherwise the shaped width.
    double width = 0;
    bool allHalfWidth = cell_ > 0;
    for (std::int32_t i = 0; i < count && allHalfWidth; ++i)
        allHalfWidth = static_cast<unsigned char>(text[i]) < 0x80;
    if (allHalfWidth)
        width = cell_ * count;
    else
        width = QFontMetricsF(font_).horizontalAdvance(fromCp932(text, count));
    return {std::int32_t(std::lround(width)), height_};
}

} // namespace kx
