/*
 * Checks how applying a font fills the column positions and line height, remakes the caret and
 * fits the main window to the view. A stub font with known widths goes into applyViewFont, and the
 * results are read from the editor's metrics and from a surface that records calls and the window
 * width. Other view code takes its geometry from these metrics, so caret shape and painting are
 * checked here too.
 */
#include "fakes/recording_canvas.h"
#include "fakes/test_editor.h"
#include "platform/canvas.h"
#include "shell/command_ids.h"
#include "view/view_font_metrics.h"
#include "view/view_painter.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::TestEditor;

// A font whose characters measure by their byte: digits and letters 7 px,
// spaces 5 px, so that the columns are not a plain grid.
class StubFont : public FontMeasure {
public:
    // An invalid font still measures text, so the test without a font depends on this flag and not
    // on missing widths.
    explicit StubFont(bool valid = true) : valid_(valid) {}
    bool valid() const override { return valid_; }
    TextExtent textExtent(const char* text, std::int32_t count) const override
    {
        std::int32_t w = 0;
        for (std::int32_t i = 0; i < count; ++i)
            w += text[i] == ' ' ? 5 : 7;
        return {w, 15};
    }

private:
    bool valid_;
};

// The frame adds 10 pixels and the scroll bar 17, two different amounts, so a sum that leaves one
// out shows. A mainWidth of -1 means that the width was never set.
struct SurfaceWithWindow : test::RecordingSurface {
    int mainWidth = -1;
    int invalidations = 0;
    std::int32_t mainWidthForClientWidth(std::int32_t w) const override { return w + 10; }
    std::int32_t verticalScrollBarWidth() const override { return 17; }
    void setMainWindowWidth(std::int32_t w) override { mainWidth = w; }
    void invalidate() override { ++invalidations; }
};

struct FontFixture : ::testing::Test {
    TestEditor t;
    SurfaceWithWindow surface;
    FontFixture()
    {
        t.ed.surface = &surface;
        surface.focusFlag = &t.ed.view.viewFocused;
    }
};

// A column's position is the summed width of the template's characters before it. The first space
// gives 5, eight digits bring it to 61, two spaces to 71 and two more characters to 85.
TEST_F(FontFixture, ColumnsAreTheHeaderTemplatesPrefixWidths)
{
    applyViewFont(t.ed, StubFont());
    const auto& x = t.ed.metrics.columnX;
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(x[1], 5);      // " "
    EXPECT_EQ(x[9], 5 + 56); // " 00000000"
    EXPECT_EQ(x[11], 71);    // two more spaces
    EXPECT_EQ(x[13], 85);    // "+0"
    EXPECT_EQ(t.ed.metrics.lineHeight, 15);
    EXPECT_TRUE(t.ed.metrics.fontReady);
    // Caret shapes come from the measured digit width.
    EXPECT_EQ(caretShape(t.ed).width, x[2] - x[1]);
}

TEST_F(FontFixture, ApplyingRemakesTheCaretAndInvalidates)
{
    applyViewFont(t.ed, StubFont());
    ASSERT_GE(surface.calls.size(), 2u);
    EXPECT_EQ(surface.calls[0], "destroyCaret");
    EXPECT_EQ(surface.calls[1], "createCaret");
    EXPECT_TRUE(surface.caretShown);
    EXPECT_EQ(surface.invalidations, 1);
    // Kind 16 paints nothing, so the new look reaches the screen through the single invalidation
    // and not through a direct paint.
    EXPECT_TRUE(surface.paints.empty() || surface.paints.back() == 16);
}

TEST_F(FontFixture, NoFontMeansNoPainting)
{
    applyViewFont(t.ed, StubFont(false));
    test::RecordingCanvas c(t.ed.metrics);
    paintView(t.ed, c);
    EXPECT_TRUE(c.runs.empty());
}

// In the table -1 stands for a width left alone and -2 for the fitted width plus the scroll bar. A
// maximized window still gets its fitWidth worked out, but is not resized.
TEST_F(FontFixture, WindowFitWidensTheMainWindowUnlessMaximized)
{
    struct Case {
        bool fit, maximized;
        int wantWidth;
    } cases[] = {{false, false, -1}, {true, false, -2}, {true, true, -1}};
    for (const auto& c : cases) {
        // The surface is shared by the cases, so a width set by one must be cleared before the
        // next.
        surface.mainWidth = -1;
        t.ed.flags.set(status::WindowFit, c.fit);
        t.ed.flags.set(status::Maximized, c.maximized);
        applyViewFont(t.ed, StubFont());
        EXPECT_EQ(t.shell.checks[cmd::WindowFit], c.fit);
        const int fitWidth = t.ed.metrics.columnX[77] + 10;
        if (c.fit) {
            EXPECT_EQ(t.ed.metrics.fitWidth, fitWidth);
        }
        EXPECT_EQ(surface.mainWidth, c.wantWidth == -2 ? fitWidth + 17 : -1);
    }
}

} // namespace
} // namespace kx
