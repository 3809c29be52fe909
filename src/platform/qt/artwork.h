#pragma once
// The program's pictures, drawn at build time and compiled in.

#include <array>

class QIcon;
class QPixmap;

namespace kx {

// The toolbar bitmap: 156 x 62, 16 colours, light grey background.
const QPixmap& toolbarBitmap();
// The pictures of the UTF-8 and EUC-JP character codes: 34 x 29.
const QPixmap& charCodeBitmap();
// The sizes the program icon is drawn at.
inline constexpr std::array<int, 6> kProgramIconSizes{16, 32, 48, 64, 128, 256};
// The program icon at each of those sizes.
const QIcon& programIcon();
// The path of one size of the icon inside the resources (":/kestrix/icon-N.png").
const char* programIconResource(int size);

} // namespace kx
