#pragma once
// The path comparison of the patch tools: letters a-z equal A-Z, nothing
// else is normalised. Paths are UTF-8, whose multi-byte sequences hold no
// ASCII bytes, so comparing byte by byte never folds part of a character.

#include <string_view>

namespace kx {

bool SamePath(std::string_view a, std::string_view b);

} // namespace kx
