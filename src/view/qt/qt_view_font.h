#pragma once
// The view font as Qt makes it: the font description turned into a QFont
// whose half-width cells are whole pixels, the way back for the font dialog,
// and the measuring the view's metrics are taken with.

#include "platform/canvas.h"
#include "view/view_font.h"

#include <QFont>
#include <QString>

namespace kx {

// The system's fixed-pitch Japanese family (fontconfig's monospace:lang=ja).
QString systemJapaneseFixedFamily();
// Whether the family is fixed pitch as drawn: every half-width character
// measures the same. Fontconfig marks no Japanese font as monospaced, so
// this is decided by measuring.
bool isFixedPitchFamily(const QString& family);
QFont makeViewQFont(const ViewFont& description);
ViewFont viewFontFromQFont(const QFont& font, const ViewFont& base);

class QtFontMeasure : public FontMeasure {
public:
    explicit QtFontMeasure(const QFont& font);
    bool valid() const override { return valid_; }
    TextExtent textExtent(const char* text, std::int32_t count) const override;
    const QFont& font() const { return font_; }

private:
    QFont font_;
    bool valid_ = false;
    double cell_ = 0; // half-width advance when the font is fixed pitch, else 0
    std::int32_t height_ = 0;
};

} // namespace kx
