#pragma once
// The go-to dialog's command: the caret to a place, optionally with a range
// selected, as the texts of core/goto_text.h name them.

#include "core/goto_text.h"

namespace kx {

struct Editor;

// Moves and selects as a jump does and answers the result; on an error it
// beeps and nothing moves.
GotoResult goToRange(Editor& ed, const GotoInput& in);

} // namespace kx
