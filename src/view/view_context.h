#pragma once
// What the view's logic works on: the document, the caret and view state,
// the measured font, the switches, the window it draws into and the
// listener it announces to. The editor is one of these with more besides.

#include "core/document.h"
#include "core/document_listener.h"
#include "core/status_flags.h"
#include "view/view_font.h"
#include "view/view_metrics.h"
#include "view/view_state.h"

namespace kx {

class ViewSurface;

struct ViewContext {
    Document doc;
    ViewState view;
    ViewMetrics metrics;
    StatusFlags flags;
    ViewFont viewFont;
    ViewSurface* surface = nullptr; // null until the view window exists
    DocumentListener* listener = &DocumentListener::silent();

    DocumentListener& events() const { return *listener; }
};

} // namespace kx
