#pragma once
// A view window that records what the logic asked of it.

#include "view/view_surface.h"

#include <string>
#include <vector>

namespace kx::test {

class RecordingSurface : public ViewSurface {
public:
    std::vector<int> paints;
    std::vector<std::string> calls; // in order: "paint 10", "placeCaret", ...
    ScrollBarState vertical, horizontal;
    int caretsCreated = 0;
    int invalidations = 0;
    bool caretShown = false;
    // Set by the test to the editor's focus flag so takeFocus can raise it.
    bool* focusFlag = nullptr;

    void paint(repaint::Kind kind) override
    {
        paints.push_back(kind);
        calls.push_back("paint " + std::to_string(kind));
    }
    void placeCaret() override { calls.push_back("placeCaret"); }
    void createCaret() override
    {
        ++caretsCreated;
        calls.push_back("createCaret");
    }
    void destroyCaret() override { calls.push_back("destroyCaret"); }
    void showCaret(bool shown) override
    {
        caretShown = shown;
        calls.push_back(shown ? "showCaret" : "hideCaret");
    }
    void setVerticalScroll(const ScrollBarState& bar) override
    {
        vertical = bar;
        calls.push_back("vscroll");
    }
    void setVerticalPosition(std::int32_t position) override
    {
        vertical.position = position;
        calls.push_back("vpos " + std::to_string(position));
    }
    void setHorizontalScroll(const ScrollBarState& bar) override
    {
        horizontal = bar;
        calls.push_back("hscroll");
    }
    void invalidate() override { ++invalidations; }
    void takeFocus() override
    {
        calls.push_back("takeFocus");
        if (focusFlag)
            *focusFlag = true;
    }
};

} // namespace kx::test
