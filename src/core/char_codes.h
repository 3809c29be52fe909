#pragma once
// Reading and writing characters in UTF-8 and EUC-JP, the codes that read
// their characters themselves: the walk over a document's bytes, the bytes
// a typed or searched character takes, and their text as UTF-8.

#include "core/char_code_mode.h"
#include "platform/utf8_char.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kx {

// One step of the walk: a character, an EUC-JP form the table holds no
// character for (each of its bytes shows "."), or a byte that begins
// nothing (one byte, shown "."). Never reads past `avail` bytes.
struct CodeStep {
    char32_t ch = 0;
    int length = 1;
    bool isCharacter = false;
};
CodeStep readStep(std::int32_t mode, const std::uint8_t* p, std::size_t avail);

// The step's length alone, from the bytes' shape: EUC-JP forms step
// whole even where the table holds nothing for them.
int stepLengthIn(std::int32_t mode, const std::uint8_t* p, std::size_t avail);

// Whether the bytes from p to the end (avail of them) all fit the form
// their first byte begins but are fewer than it asks: a form cut short by
// the end, not one broken by a byte that does not fit it.
bool cutByTheEnd(std::int32_t mode, const std::uint8_t* p, std::size_t avail);

struct CodeBytes {
    std::uint8_t bytes[4] = {};
    int length = 0;
};
// The bytes of a character in the mode; nothing when it cannot hold it.
std::optional<CodeBytes> encodeCharacter(std::int32_t mode, char32_t c);

// The bytes as UTF-8, step by step as the column reads them: characters
// (ASCII and control bytes included) as they are, "." for each byte of a
// step that is no character. Only counts when out is null; answers the length.
std::size_t codeTextToUtf8(std::int32_t mode, const std::uint8_t* p, std::size_t n, char* out);

std::optional<std::int64_t> eucJpStepReachingInto(const std::uint8_t* bytes, std::int64_t length, std::int64_t a);

// Where the step reaching over `a` begins, when one begun in the three bytes
// before it does; read from the bytes alone (an 8F or a UTF-8 lead byte
// always begins its step). Exact in UTF-8; in EUC-JP, whose pair bytes pair
// up by where a walk began, only once a walk is known to reach over `a`
// (startCarry, or the row before). In line: every row that a character
// reaches into asks it.
inline std::optional<std::int64_t> stepReachingInto(std::int32_t mode, const std::uint8_t* bytes, std::int64_t length,
                                                    std::int64_t a)
{
    if (a <= 0 || a >= length)
        return std::nullopt;
    if (mode == CharCodeEucJp)
        return eucJpStepReachingInto(bytes, length, a);
    // Only the nearest byte that is no continuation can begin the step.
    for (std::int64_t start = a - 1; start >= 0 && start >= a - 3; --start) {
        if (utf8::isContinuation(bytes[start]))
            continue;
        if (start + utf8::decode(bytes + start, std::size_t(length - start)).length > a)
            return start;
        break;
    }
    return std::nullopt;
}

} // namespace kx
