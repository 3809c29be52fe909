/*
 * Paints code-page and Unicode cells through a QPainter. GlyphCache measures the 256 single bytes
 * when the font is set and prepares the text of a character the first time it is drawn; QtCanvas
 * looks glyphs up there, places them and widens its dirty rectangle as it goes. The cache must
 * have its font before a canvas is made over it, because the canvas gives that font to the painter
 * once, in its constructor.
 */
#include "platform/qt/qt_canvas.h"

#include "platform/cp932.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace kx {

void GlyphCache::setFont(const QFont& font)
{
    font_ = font;
    // Prepared texts are laid out for the old font, so both caches start afresh.
    glyphs_.clear();
    characters_.clear();
    const QFontMetricsF metrics(font);
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        std::u16string units = cp932::toUtf16(std::string_view(&byte, 1));
        // Rounds to the nearest whole pixel: 7.5 becomes 8 and 7.4 becomes 7.
        advances_[std::size_t(b)] =
            std::int32_t(metrics.horizontalAdvance(QString::fromUtf16(units.data(), qsizetype(units.size()))) + 0.5);
    }
}

// The reference holds only until the next insertion or setFont, as the hash may move its entries;
// draw with it at once.
const QStaticText& GlyphCache::glyph(std::uint16_t code)
{
    auto it = glyphs_.find(code);
    if (it != glyphs_.end())
        return *it;
    char bytes[2];
    std::size_t n = 0;
    // Codes above 0xFF go out lead byte first, so 0x82A0 becomes 82 A0; smaller ones are a single
    // byte.
    if (code > 0xFF)
        bytes[n++] = char(code >> 8);
    bytes[n++] = char(code & 0xFF);
    std::u16string units = cp932::toUtf16(std::string_view(bytes, n));
    QStaticText text(QString::fromUtf16(units.data(), qsizetype(units.size())));
    text.setTextFormat(Qt::PlainText);
    text.setPerformanceHint(QStaticText::AggressiveCaching);
    text.prepare(QTransform(), font_);
    return *glyphs_.insert(code, text);
}

const QStaticText& GlyphCache::character(char32_t c)
{
    auto it = characters_.find(c);
    if (it != characters_.end())
        return *it;
    QStaticText text(QString::fromUcs4(&c, 1));
    text.setTextFormat(Qt::PlainText);
    text.setPerformanceHint(QStaticText::AggressiveCaching);
    text.prepare(QTransform(), font_);
    return *characters_.insert(c, text);
}

QtCanvas::QtCanvas(QPainter& painter, GlyphCache& glyphs, std::int32_t lineHeight)
    : painter_(painter), glyphs_(glyphs), lineHeight_(lineHeight)
{
    painter_.setFont(glyphs.font());
}

void QtCanvas::touch(const PixelRect& r)
{
    // The first rectangle is taken as it is; joined with the zero one it would stretch the dirty
    // area to the origin.
    if (!anyDirty_) {
        dirty_ = r;
        anyDirty_ = true;
        return;
    }
    dirty_.left = std::min(dirty_.left, r.left);
    dirty_.top = std::min(dirty_.top, r.top);
    dirty_.right = std::max(dirty_.right, r.right);
    dirty_.bottom = std::max(dirty_.bottom, r.bottom);
}

void QtCanvas::drawRun(const CellRun& run)
{
    const QRect clip(run.clip.left, run.clip.top, run.clip.right - run.clip.left, run.clip.bottom - run.clip.top);
    // An empty clip leaves the dirty area alone as well.
    if (clip.isEmpty())
        return;
    touch(run.clip);
    painter_.fillRect(clip, toQColor(run.background));
    // The clip is set and dropped directly: save and restore would copy the
    // painter's whole state for every run.
    painter_.setClipRect(clip);
    painter_.setPen(toQColor(run.foreground));
    std::int32_t x = run.x;
    for (std::int32_t i = 0; i < run.count;) {
        if (run.glyphs && run.glyphs[i]) {
            // A character of its own: drawn from its cell, up to two cells
            // wide; the cells after it are blank.
            const std::int32_t advance = run.advances ? run.advances[i] : glyphs_.advance('0');
            // The test allows for two cells: with an advance of 8 and the clip starting at 100, a
            // character at 86 is drawn because it may reach 102.
            if (x + 2 * advance > clip.left() && x <= clip.right())
                painter_.drawStaticText(QPointF(x, run.clip.top), glyphs_.character(run.glyphs[i]));
            x += advance;
            ++i;
            continue;
        }
        const auto b = static_cast<std::uint8_t>(run.text[i]);
        std::uint16_t code = b;
        std::int32_t advance = run.advances ? run.advances[i] : 0;
        int cells = 1;
        // A lead byte in the last cell has no trail byte to join and is drawn as a single byte.
        if (cp932::isLeadByte(b) && i + 1 < run.count) {
            code = std::uint16_t(b << 8 | static_cast<std::uint8_t>(run.text[i + 1]));
            cells = 2;
            if (run.advances)
                advance += run.advances[i + 1];
        }
        // A space needs no glyph, as the background is already filled.
        const QStaticText* glyph = b == ' ' ? nullptr : &glyphs_.glyph(code);
        if (!run.advances)
            advance = cells == 2 ? 2 * glyphs_.advance('0') : glyphs_.advance(b);
        // Glyphs wholly outside the clip are skipped, but x still moves on. QRect's right() is the
        // last pixel inside, hence the <= here.
        if (glyph && x + advance > clip.left() && x <= clip.right())
            painter_.drawStaticText(QPointF(x, run.clip.top), *glyph);
        x += advance;
        // A double-byte character uses up both of its cells, so its trail byte is never read as a
        // character of its own.
        i += cells;
    }
    painter_.setClipping(false);
}

void QtCanvas::drawText(std::int32_t x, std::int32_t y, const char* text, std::int32_t count, Colour foreground,
                        Colour background)
{
    painter_.setPen(toQColor(foreground));
    // Bytes are taken one at a time, with no pairing of lead and trail bytes and no clip; each
    // paints its own background as wide as its advance.
    for (std::int32_t i = 0; i < count; ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        const std::int32_t w = glyphs_.advance(b);
        touch(PixelRect{x, y, x + w, y + lineHeight_});
        painter_.fillRect(QRect(x, y, w, lineHeight_), toQColor(background));
        if (b != ' ')
            painter_.drawStaticText(QPointF(x, y), glyphs_.glyph(b));
        x += w;
    }
}

void QtCanvas::fill(const PixelRect& rect, Colour colour)
{
    touch(rect);
    painter_.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), toQColor(colour));
}

} // namespace kx
