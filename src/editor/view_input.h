#pragma once
// The hex view as a window, without the window: keys, typed characters,
// mouse presses, drags with their auto-scroll step, the scroll bars, size
// and focus changes, and whether a context menu opens. The Qt widget turns its
// events into these calls.

#include <cstdint>
#include <string_view>

namespace kx {

struct Editor;

// The view's own auto-scroll step, posted to itself while a drag scrolls.
inline constexpr int kAutoScrollMessage = 1004;
// Accelerator tables: 105 while the view has the keyboard focus, 108 otherwise.
inline constexpr int kViewAccelerators = 105;
inline constexpr int kOtherAccelerators = 108;

enum class ViewKey { Left, Right, Up, Down, PageUp, PageDown, Home, End, Tab, Insert, Delete, Backspace, Other };

void viewKeyDown(Editor& ed, ViewKey key, bool ctrl, bool shift);
// One character code as a character message brings it (a CP932 byte).
void viewCharacter(Editor& ed, unsigned code);
// A committed text, typed character by character: through its CP932 bytes,
// or, for a character the code page lacks, as UTF-16 units in the Unicode
// mode and with a beep otherwise.
void viewTypeText(Editor& ed, std::u16string_view text);

enum class PressResult { Ignored, FocusOnly, Capture };
PressResult viewLeftButtonDown(Editor& ed, std::int32_t x, std::int32_t y, bool shift);
// Answers whether the mouse capture is to be released.
bool viewLeftButtonUp(Editor& ed);
void viewRightButtonDown(Editor& ed);
// A mouse move (automatic false) or an auto-scroll step (true) with the
// cursor at x, y in client coordinates. Answers whether the window must post
// itself the next auto-scroll step. With the button up the drag ends.
bool viewDragStep(Editor& ed, std::int32_t x, std::int32_t y, bool buttonDown, bool automatic);

enum class ScrollAction { LineBack, LineForward, PageBack, PageForward, Track, Other };
void viewVerticalScroll(Editor& ed, ScrollAction action, std::int32_t trackPosition);
void viewHorizontalScroll(Editor& ed, ScrollAction action, std::int32_t trackPosition);
void viewSizeChanged(Editor& ed, std::int32_t width, std::int32_t height);
void viewFocusGained(Editor& ed, bool shift);
void viewFocusLost(Editor& ed);

// Whether the context menu is shown at all: not while the left button drags.
bool contextMenuWanted(const Editor& ed);

} // namespace kx
