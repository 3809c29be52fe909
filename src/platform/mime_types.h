#pragma once
// Names the program gives its own kinds of data on the desktop.

namespace kx {

// Patch files as the patch maker writes them; the installed MIME package
// tells them apart from other .pat formats by the header's first line.
inline constexpr const char* kPatchMimeType = "application/x-kestrix-patch";

} // namespace kx
