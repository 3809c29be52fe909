#pragma once
// The two hand cursors: pointing over something that can be clicked, and
// pressing while the button goes down. Our own 32 x 32 pictures, the hot
// spot at the fingertip.

#include <QCursor>

namespace kx {

inline constexpr int kHandHotSpotX = 5;
inline constexpr int kHandHotSpotY = 0;

const QCursor& pointingHandCursor();
const QCursor& pressingHandCursor();

} // namespace kx
