#pragma once
// How a byte read as ASCII shows in a character cell: itself when printable
// (0x20-0x7E), else ".". The view's rows and the dump list's one-pass
// writer both show bytes by it.

namespace kx {

struct AsciiCells {
    char shown[256];
    constexpr AsciiCells() : shown{}
    {
        for (int b = 0; b < 256; ++b)
            shown[b] = b >= 0x20 && b < 0x7F ? char(b) : '.';
    }
};
inline constexpr AsciiCells kAsciiCells;

} // namespace kx
