#pragma once
// The hand cursors over buttons: pointing while hovering, pressing while the
// left button is down. Stand-in until the artwork lands.

#include <QCursor>

namespace kx {

inline const QCursor& pointingHandCursor()
{
    static const QCursor cursor(Qt::PointingHandCursor);
    return cursor;
}

inline const QCursor& pressingHandCursor()
{
    static const QCursor cursor(Qt::PointingHandCursor);
    return cursor;
}

} // namespace kx
