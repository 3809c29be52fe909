#pragma once
// Search patterns and the Horspool scans over a block of bytes, knowing
// nothing of the editor. Strings are searched as their code-page-932 bytes,
// in the Unicode mode as UTF-16, and in UTF-8 and EUC-JP as that code's bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

inline constexpr std::size_t kMaxPatternBytes = 256;
inline constexpr std::size_t kMaxSearchTextBytes = 255;
inline constexpr std::size_t kMaxUnicodeUnits = 127; // 128 with the terminator

struct SearchPattern {
    std::vector<std::uint8_t> bytes;
    // Per position: 1 where a single-byte ASCII letter was upper-cased and
    // its lower-case form matches too (string search without case
    // distinction, outside Unicode mode).
    std::vector<std::uint8_t> letterFlags;
    bool caseless = false;

    std::int32_t size() const { return std::int32_t(bytes.size()); }
};

// The bytes of a data text: pairs of hexadecimal digits, spaces between
// bytes, a lone digit before a space or the end as one byte; any other
// character ends the pattern.
std::vector<std::uint8_t> parseHexData(std::string_view text);

// The pattern the text gives under the method and character-code mode;
// nothing when it gives none (empty, or too long to convert in Unicode mode).
// The text is code-page bytes, or in UTF-8 and EUC-JP that code's bytes.
std::optional<SearchPattern> buildPattern(std::string_view text, std::int32_t method, std::int32_t charCodeMode);

// The Unicode mode's pattern: the units, low byte first, compared exactly;
// nothing for none or more than 127.
std::optional<SearchPattern> unicodePattern(std::u16string_view units);

// Horspool forward: the first hit starting at or after firstStart that lies
// wholly inside [0, length); -1 when none. Backward: the last hit starting
// at or before lastStart (lowered to length - m).
std::int64_t searchForward(const std::uint8_t* text, std::int32_t length, const SearchPattern& p,
                           std::int64_t firstStart);
std::int64_t searchBackward(const std::uint8_t* text, std::int32_t length, const SearchPattern& p,
                            std::int64_t lastStart);

// The plain Horspool loops with their skip tables, one window at a time.
// Their skips never step over a hit, so the searches above, which scan
// by vector where the machine allows, give the same answers.
std::int64_t horspoolForward(const std::uint8_t* text, std::int32_t length, const SearchPattern& p,
                             std::int64_t firstStart);
std::int64_t horspoolBackward(const std::uint8_t* text, std::int32_t length, const SearchPattern& p,
                              std::int64_t lastStart);

} // namespace kx
