/*
 * Turns a font into the pixel grid that painting and the caret use, then brings the window in line
 * with it. applyViewFont measures first, since the caret's shape and the fitted window width come
 * from the new metrics.
 */
#include "view/view_font_metrics.h"

#include "core/row_layout.h"
#include "platform/canvas.h"
#include "view/caret_selection.h"
#include "view/view_context.h"
#include "view/view_surface.h"

namespace kx {

void measureViewFont(ViewContext& ed, const FontMeasure& font)
{
    ViewMetrics& m = ed.metrics;
    m.fontReady = font.valid();
    if (!m.fontReady)
        return;
    TextExtent extent;
    // Prefix j of the template ends where column j begins; the last pass measures the full line
    // and leaves its height for lineHeight.
    for (int j = 0; j <= kLineCells; ++j) {
        extent = font.textExtent(kHeaderTemplate, j);
        m.columnX[std::size_t(j)] = extent.width;
    }
    m.lineHeight = extent.height > 0 ? extent.height : 1;
}

void applyViewFont(ViewContext& ed, const FontMeasure& font)
{
    measureViewFont(ed, font);
    if (ed.surface) {
        ed.surface->destroyCaret();
        ed.surface->createCaret();
    }
    refreshView(ed, repaint::FocusOnly);
    if (ed.surface && ed.view.caretVisible)
        ed.surface->showCaret(true);
    updateScrollBars(ed);
    fitWindowWidth(ed);
    if (ed.surface)
        ed.surface->invalidate();
}

void fitWindowWidth(ViewContext& ed)
{
    const bool fit = ed.flags.has(status::WindowFit);
    ed.events().windowFitChanged();
    if (!fit || !ed.surface)
        return;
    ed.metrics.fitWidth = ed.surface->mainWidthForClientWidth(ed.metrics.columnX[kLastCell]);
    // A maximized window keeps its size; only fitWidth is updated.
    if (!ed.flags.has(status::Maximized))
        ed.surface->setMainWindowWidth(ed.metrics.fitWidth + ed.surface->verticalScrollBarWidth());
}

} // namespace kx
