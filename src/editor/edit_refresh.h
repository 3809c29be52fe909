#pragma once
// The common end of every change of the bytes: the caret is held within the
// document and in view, the selection collapses to it, and the view repaints
// what normalizeCaret asks for, or the change's own kind.

#include "view/repaint_kind.h"

#include <cstdint>

namespace kx {

struct Editor;
struct ViewState;

void finishEdit(Editor& ed, repaint::Kind ownKind);

// The caret to pos before a change, nothing selected; the previous
// selection is left as it was.
void caretTo(ViewState& v, std::int32_t pos, bool resetNibble);

} // namespace kx
