#pragma once
// Windows centred on their screen by their whole outer frame, caption and
// borders included, as a user sees them.

class QWidget;

namespace kx {

void centreOnScreen(QWidget* window);
// Shows the window centred; centred again once the desktop has framed it,
// since the frame's size is known only then.
void showCentred(QWidget* window);

} // namespace kx
