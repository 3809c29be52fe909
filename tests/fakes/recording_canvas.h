#pragma once
// A canvas that remembers every run in the units of the view: screen row,
// clip columns [a, b), text columns [s, e] and colours, found back from the
// pixel positions through the metrics it was made with.

#include "platform/canvas.h"
#include "view/view_metrics.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kx::test {

struct RecordedRun {
    int row = 0;      // screen row, 0 the header line
    int a = 0, b = 0; // clip columns
    int s = 0, e = 0; // text columns
    Colour fg, bg;
    std::string text;
    std::u32string glyphs; // per cell of the text, 0 where its byte is drawn; empty when the run has none
    bool natural = false;  // drawn at the font's own advances (the caret address)
};

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(const ViewMetrics& metrics, int firstColumn = 0)
        : m_(metrics), x0_(metrics.columnX[std::size_t(firstColumn)])
    {
    }

    std::vector<RecordedRun> runs;
    int fills = 0;

    void drawRun(const CellRun& r) override
    {
        RecordedRun rec;
        rec.row = r.clip.top / m_.lineHeight;
        rec.a = column(r.clip.left);
        rec.b = column(r.clip.right);
        rec.s = column(r.x);
        rec.e = rec.s + r.count - 1;
        rec.fg = r.foreground;
        rec.bg = r.background;
        rec.text.assign(r.text, std::size_t(r.count));
        if (r.glyphs)
            rec.glyphs.assign(r.glyphs, std::size_t(r.count));
        runs.push_back(rec);
    }
    void drawText(std::int32_t x, std::int32_t y, const char* text, std::int32_t count, Colour fg, Colour bg) override
    {
        RecordedRun rec;
        rec.row = y / m_.lineHeight;
        rec.s = rec.a = column(x);
        rec.e = rec.s + count - 1;
        rec.b = rec.e + 1;
        rec.fg = fg;
        rec.bg = bg;
        rec.text.assign(text, std::size_t(count));
        rec.natural = true;
        runs.push_back(rec);
    }
    void fill(const PixelRect&, Colour) override { ++fills; }

    std::vector<RecordedRun> onRow(int row) const
    {
        std::vector<RecordedRun> out;
        std::copy_if(runs.begin(), runs.end(), std::back_inserter(out),
                     [&](const RecordedRun& r) { return r.row == row && !r.natural; });
        return out;
    }
    // The colours a cell was last painted with, or nothing.
    const RecordedRun* lastCovering(int row, int col) const
    {
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            if (it->row == row && it->a <= col && col < it->b)
                return &*it;
        return nullptr;
    }

private:
    int column(std::int32_t x) const
    {
        const std::int32_t px = x + x0_;
        auto it = std::lower_bound(m_.columnX.begin(), m_.columnX.end(), px);
        return int(it - m_.columnX.begin());
    }

    const ViewMetrics& m_;
    std::int32_t x0_;
};

// A canvas that draws nothing, for measuring the logic's own cost.
class NullCanvas : public Canvas {
public:
    long runs = 0;
    void drawRun(const CellRun& r) override { runs += r.count; }
    void drawText(std::int32_t, std::int32_t, const char*, std::int32_t count, Colour, Colour) override
    {
        runs += count;
    }
    void fill(const PixelRect&, Colour) override {}
};

} // namespace kx::test
