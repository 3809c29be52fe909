#pragma once
// Pixel positions of the 78 columns of a view line and the line height, as
// measured from the view font. Until a font is applied, a plain 8 x 16 cell
// grid stands in so that the logic has sane numbers.

#include "core/row_layout.h"

#include <array>
#include <cstdint>

namespace kx {

// The stand-in cell.
inline constexpr std::int32_t kPlainCellWidth = 8;
inline constexpr std::int32_t kPlainLineHeight = 16;

struct ViewMetrics {
    std::array<std::int32_t, kLineCells + 1> columnX{}; // columnX[j]: x of column j
    std::int32_t lineHeight = kPlainLineHeight;
    std::int32_t fitWidth = 0;
    // Set once a font has been made and measured; nothing is painted before.
    bool fontReady = false;

    ViewMetrics()
    {
        for (int j = 0; j <= kLineCells; ++j)
            columnX[std::size_t(j)] = kPlainCellWidth * j;
    }
};

} // namespace kx
