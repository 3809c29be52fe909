#pragma once
// The common end of every change of the bytes: the caret is held within the
// document and in view, the selection collapses to it, and the view repaints
// what normalizeCaret asks for, or the change's own kind.

#include "view/repaint_kind.h"

namespace kx {

struct Editor;

void finishEdit(Editor& ed, repaint::Kind ownKind);

} // namespace kx
