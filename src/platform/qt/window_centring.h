#pragma once
// Windows centred on their screen, or over the window that owns them, by
// their whole outer frame, caption and borders included, as a user sees them.

class QWidget;

namespace kx {

void centreOnScreen(QWidget* window);
// Shows the window centred; centred again once the desktop has framed it,
// since the frame's size is known only then.
void showCentred(QWidget* window);
// The same over the owner's frame; on the screen when there is no owner.
void showCentredOver(QWidget* window, const QWidget* owner);

} // namespace kx
