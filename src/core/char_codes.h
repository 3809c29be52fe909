#pragma once
// Reading and writing characters in UTF-8 and EUC-JP, the codes that read
// their characters themselves: the walk over a document's bytes, the bytes
// a typed or searched character takes, and their text as UTF-8.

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

// Where the step reaching over `a` begins, when one begun in the three bytes
// before it does; read from the bytes alone (an 8F or a UTF-8 lead byte
// always begins its step).
std::optional<std::int64_t> stepReachingInto(std::int32_t mode, const std::uint8_t* bytes, std::int64_t length,
                                             std::int64_t a);

} // namespace kx
