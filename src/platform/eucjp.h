#pragma once
// EUC-JP as the system's iconv knows it: JIS X 0208 pairs (both bytes
// A1-FE), half-width katakana (8E and A1-DF) and JIS X 0212 (8F and a pair),
// with ASCII below 0x80. iconv is asked once for every form and the answers
// kept, so that reading and writing characters are table lookups.

#include <cstdint>
#include <optional>

namespace kx::eucjp {

inline constexpr std::uint8_t kKanaLead = 0x8E;
inline constexpr std::uint8_t kSupplementLead = 0x8F;
inline constexpr bool isPairByte(std::uint8_t b) { return b >= 0xA1 && b <= 0xFE; }
inline constexpr bool isKanaByte(std::uint8_t b) { return b >= 0xA1 && b <= 0xDF; }

// The character of a JIS X 0208 pair, a half-width katakana byte after 8E,
// or a JIS X 0212 pair after 8F; 0 where the code has none.
char32_t pairCharacter(std::uint8_t first, std::uint8_t second);
char32_t kanaCharacter(std::uint8_t second);
char32_t supplementCharacter(std::uint8_t second, std::uint8_t third);

struct Encoded {
    std::uint8_t bytes[3] = {};
    int length = 0;
};

// The bytes of a character, JIS X 0208 first where both sets hold it;
// nothing when EUC-JP has none.
std::optional<Encoded> encode(char32_t c);

} // namespace kx::eucjp
