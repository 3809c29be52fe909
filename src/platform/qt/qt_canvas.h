#pragma once
// The canvas over a QPainter (the view's backing image) and the cache of
// prepared glyphs it draws code-page cells with, so that painting a frame
// neither converts nor lays out text once the characters have been seen.

#include "platform/canvas.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QStaticText>

#include <array>

class QPainter;

namespace kx {

class GlyphCache {
public:
    void setFont(const QFont& font);
    const QFont& font() const { return font_; }
    // The prepared text of one code-page character: a single byte, or a
    // lead byte with its trail byte (code = lead << 8 | trail).
    const QStaticText& glyph(std::uint16_t code);
    // The prepared text of one Unicode character (UTF-8 and EUC-JP rows).
    const QStaticText& character(char32_t c);
    // The font's own advance of a single-byte character, measured with the font.
    std::int32_t advance(std::uint8_t byte) const { return advances_[byte]; }

private:
    QFont font_;
    std::array<std::int32_t, 256> advances_{};
    QHash<std::uint16_t, QStaticText> glyphs_;
    QHash<char32_t, QStaticText> characters_;
};

class QtCanvas : public Canvas {
public:
    QtCanvas(QPainter& painter, GlyphCache& glyphs, std::int32_t lineHeight);

    void drawRun(const CellRun& run) override;
    void drawText(std::int32_t x, std::int32_t y, const char* text, std::int32_t count, Colour foreground,
                  Colour background) override;
    void fill(const PixelRect& rect, Colour colour) override;
    // The union of everything drawn, for the window to update.
    const PixelRect& dirty() const { return dirty_; }

private:
    void touch(const PixelRect& r);

    QPainter& painter_;
    GlyphCache& glyphs_;
    std::int32_t lineHeight_;
    PixelRect dirty_{};
    bool anyDirty_ = false;
};

inline QColor toQColor(Colour c) { return QColor(c.r, c.g, c.b); }

} // namespace kx
