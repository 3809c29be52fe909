#pragma once
// Reading the go-to dialog's texts into a place and a range of the document.
//
// A number is hexadecimal by default, with or without "0x" before it or "h"
// after it ("1F", "0x1F", "1Fh"), or decimal after a "#" ("#31"); letters in
// either case, spaces around it ignored, at most 0xFFFFFFFF. The start is a
// number, a file offset or, while the memory addresses are shown, a memory
// address; or "+N" / "-N", that many bytes after or before the caret. The
// optional second text is the range's length, or its end: the offset (or
// address) of its last byte.

#include "core/section_map.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

// The number a text holds, or nothing when it is not one of the forms.
std::optional<std::uint32_t> parseGotoNumber(std::string_view text);

struct GotoInput {
    std::string start;
    std::string second;       // empty: only the caret moves
    bool secondIsEnd = false; // the second text is the end, not a length
};

enum class GotoError {
    None,
    BadStart,     // not a number of any form
    StartOutside, // before the document or past its end
    NoSection,    // an address that no section holds
    BadSecond,    // not a number of any form
    RangeOutside, // past the end, or an end before the start
};

struct GotoResult {
    GotoError error = GotoError::None;
    bool inSecond = false; // the error lies in the second text
    std::int32_t start = 0;
    std::int32_t count = 0; // bytes selected from start
    bool ok() const { return error == GotoError::None; }
};

// The range the texts name, with the caret at `caret` in a document of
// `length` bytes; `addresses` is the section map while the addresses are
// shown, otherwise null.
GotoResult resolveGoto(const GotoInput& in, std::int32_t caret, std::int32_t length, const SectionMap* addresses);

} // namespace kx
