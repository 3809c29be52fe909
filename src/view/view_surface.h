#pragma once
// What the view logic asks of the view window: painting by repaint kind, the
// caret, the scroll bars and the focus. The Qt widget implements it; tests
// record the calls. While no window exists the editor holds no surface.

#include "view/repaint_kind.h"

#include <cstdint>

namespace kx {

struct ScrollBarState {
    std::int32_t maximum = 0; // range 0 ... maximum
    std::int32_t page = 0;
    std::int32_t position = 0;
};

class ViewSurface {
public:
    virtual ~ViewSurface() = default;
    // Draws what the repaint kind names, from the editor's current state.
    virtual void paint(repaint::Kind kind) = 0;
    // Moves the caret to the position the state gives.
    virtual void placeCaret() = 0;
    // Destroys any caret and makes one in the shape of the input mode.
    virtual void createCaret() = 0;
    virtual void destroyCaret() = 0;
    virtual void showCaret(bool shown) = 0;
    virtual void setVerticalScroll(const ScrollBarState& bar) = 0;
    virtual void setVerticalPosition(std::int32_t position) = 0;
    virtual void setHorizontalScroll(const ScrollBarState& bar) = 0;
    // Gives the view the keyboard focus; the view's focus handling runs at once.
    virtual void takeFocus() = 0;

    // Invalidates the whole view: the next paint erases it and draws every row.
    virtual void invalidate() {}
    // Window fit: the main window's width at which the view's client area
    // is `clientWidth` wide (scroll bar not counted), the vertical scroll
    // bar's width, and resizing the main window to a width.
    virtual std::int32_t mainWidthForClientWidth(std::int32_t clientWidth) const { return clientWidth; }
    virtual std::int32_t verticalScrollBarWidth() const { return 0; }
    virtual void setMainWindowWidth(std::int32_t) {}
};

} // namespace kx
