#pragma once
// What the search box's text means.

#include <cstdint>

namespace kx {

enum SearchMethod : std::int32_t {
    SearchString = 0,          // text, letters in either case
    SearchStringExactCase = 1, // text, case distinguished
    SearchHexData = 2,         // hexadecimal byte values
    SearchJump = 3,            // an offset or memory address to jump to
};

} // namespace kx
