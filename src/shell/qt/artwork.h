#pragma once
// The program's pictures, drawn at build time and compiled in.

class QIcon;
class QPixmap;

namespace kx {

// The toolbar bitmap: 156 x 62, 16 colours, light grey background.
const QPixmap& toolbarBitmap();
// The program icon at 16, 32, 48, 64, 128 and 256 pixels.
const QIcon& programIcon();
// The path of one size of the icon inside the resources (":/kestrix/icon-N.png").
const char* programIconResource(int size);

} // namespace kx
