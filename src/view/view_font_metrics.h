#pragma once
// Putting a font on the view: the column positions measured once per font
// over the header template, the line height, and the window fit.

#include "core/status_flags.h"

#include <cstdint>

namespace kx {

struct ViewContext;
class FontMeasure;

// Measures columnX and lineHeight; with an invalid font painting stops.
void measureViewFont(ViewContext& ed, const FontMeasure& font);
// Measures the font, re-creates the caret, refreshes, sets the scroll bars,
// fits the window and invalidates the view.
void applyViewFont(ViewContext& ed, const FontMeasure& font);
void fitWindowWidth(ViewContext& ed);

} // namespace kx
