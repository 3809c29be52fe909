#pragma once
// The caret, the selection and the view's own position: the state every
// editing operation and the view share.

#include "core/char_code_mode.h"
#include "core/row_layout.h"

#include <cstdint>

namespace kx {

// The pane the caret types into.
enum Pane : std::int32_t { PaneHex = 0, PaneCharacter = 1 };

// Where the last left press landed; a drag moves the caret as that place allows.
enum HitKind : std::int32_t {
    HitNone = 0,
    HitOffsets = 1,    // the offset column
    HitHexHeader = 2,  // the header line above the hexadecimal cells
    HitCharHeader = 3, // the header line above the characters
    HitHexRows = 4,
    HitCharRows = 5,
};

struct ViewState {
    // Edit position. The caret offset is caretRow * 16 + caretColumn, 0 ... length.
    std::int32_t caretRow = 0;
    std::int32_t caretColumn = 0;
    std::int32_t nibble = 0; // 0: next digit sets the high half; 1: the low half
    bool insertMode = false; // true insert, false overwrite
    std::int32_t selectionAnchor = 0;
    std::int32_t selectionStart = 0; // half-open [start, end)
    std::int32_t selectionEnd = 0;
    std::int32_t pendingLeadByte = 0; // first byte of a two-byte character being typed, or 0

    std::int32_t charCodeMode = CharCodeShiftJis;

    // View-only fields.
    std::int32_t topRow = 0;
    std::int32_t firstColumn = 0;
    Pane pane = PaneHex;
    bool caretVisible = true;
    bool viewFocused = false;
    bool extendSelection = false;
    bool dragExtends = false;
    bool mouseSelecting = false;
    HitKind hitKind = HitNone;
    std::int32_t previousCaretRow = 0;
    std::int32_t previousCaretColumn = 0;
    std::int32_t previousSelectionStart = 0;
    std::int32_t previousSelectionEnd = 0;
    std::int32_t collapsedSelectionStart = 0;
    std::int32_t collapsedSelectionEnd = 0;
    std::int32_t lastScrollLength = 0;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    // The accelerator table in force: 105 while the view has the keyboard
    // focus, 108 after it lost it, 0 before the view ever had it.
    std::int32_t currentAccelerators = 0;

    std::int32_t caretOffset() const { return caretRow * kBytesPerRow + caretColumn; }
    void setCaretOffset(std::int32_t p)
    {
        caretRow = rowOf(p);
        caretColumn = columnOf(p);
    }
    bool hasSelection() const { return selectionStart != selectionEnd; }
    // The selection shrinks to the caret: every change of the bytes ends so,
    // and a Shift selection starts so.
    void collapseSelectionToCaret()
    {
        std::int32_t p = caretOffset();
        selectionAnchor = selectionStart = selectionEnd = p;
        previousSelectionStart = previousSelectionEnd = p;
    }
};

} // namespace kx
