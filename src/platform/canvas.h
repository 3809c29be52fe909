#pragma once
// What the hex view draws with: runs of code-page cells at fixed advances,
// clipped and filled with their background, and the font's measurements.
// The Qt canvas draws into the view's backing image; tests record the runs.

#include <cstdint>

namespace kx {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Colour&) const = default;
};

struct PixelRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    constexpr bool operator==(const PixelRect&) const = default;
};

// One piece of text: `count` code-page bytes drawn from x on the line at
// top, the clip rectangle filled with the background first. advances[i] is
// the width of cell i; a two-byte character takes the advances of its two
// cells. With no advances the font's own are used. Where glyphs is set and
// glyphs[i] is not 0, cell i shows that character (UTF-8 and EUC-JP rows)
// instead of its byte; it may be drawn up to two cells wide.
struct CellRun {
    std::int32_t x = 0;
    PixelRect clip;
    const char* text = nullptr;
    std::int32_t count = 0;
    const std::int32_t* advances = nullptr;
    const char32_t* glyphs = nullptr;
    Colour foreground;
    Colour background;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void drawRun(const CellRun& run) = 0;
    // Text at the font's own advances with an opaque background and no clip.
    virtual void drawText(std::int32_t x, std::int32_t y, const char* text, std::int32_t count, Colour foreground,
                          Colour background) = 0;
    virtual void fill(const PixelRect& rect, Colour colour) = 0;
};

struct TextExtent {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A font made from a font description, as measuring sees it.
class FontMeasure {
public:
    virtual ~FontMeasure() = default;
    // Whether a font could be made; without one nothing is measured or drawn.
    virtual bool valid() const = 0;
    // Extent of code-page text in the font.
    virtual TextExtent textExtent(const char* text, std::int32_t count) const = 0;
};

} // namespace kx
