#pragma once
// stand-in until the artwork lands
// The pointing hand over an enabled toolbar button and the pressing hand
// while one is held down.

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
