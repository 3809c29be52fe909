#pragma once
// Putting a font on the view: the column positions measured once per font
// over the header template, the line height, and the window fit.

#include "shell/status_flags.h"

#include <cstdint>

namespace kx {

struct Editor;
class FontMeasure;

// Measures columnX and lineHeight; with an invalid font painting stops.
void measureViewFont(Editor& ed, const FontMeasure& font);
// Measures the font, re-creates the caret, refreshes, sets the scroll bars,
// fits the window and invalidates the view.
void applyViewFont(Editor& ed, const FontMeasure& font);
void fitWindowWidth(Editor& ed);

} // namespace kx
