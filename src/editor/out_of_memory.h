#pragma once
// The message for storage that could not be had, wherever the editor meets it.

namespace kx {

inline constexpr char kOutOfMemory[] = "メモリの確保に失敗しました。";

} // namespace kx
