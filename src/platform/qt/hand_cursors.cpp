/*
 * Builds each cursor from its XPM picture on first call, when the GUI application must already
 * exist, and returns that same object afterwards.
 */
#include "platform/qt/hand_cursors.h"

#include <QPixmap>

namespace kx {
namespace {
#include "platform/qt/cursors/pointing_hand.xpm"
#include "platform/qt/cursors/pressing_hand.xpm"
} // namespace

const QCursor& pointingHandCursor()
{
    static const QCursor cursor(QPixmap(pointing_hand_xpm), kHandHotSpotX, kHandHotSpotY);
    return cursor;
}

const QCursor& pressingHandCursor()
{
    static const QCursor cursor(QPixmap(pressing_hand_xpm), kHandHotSpotX, kHandHotSpotY);
    return cursor;
}

} // namespace kx
