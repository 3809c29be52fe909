/*
 * Finds a byte pattern in a text, forwards or backwards, and answers the offset where the hit
 * starts or -1. Typed text or hexadecimal digits first become a pattern, in which caseless letters
 * are stored in upper case and flagged. Each search checks the pattern before deriving tables from
 * it, since these have fixed sizes and index the flags. It then runs either a skip-table loop or,
 * where the processor allows, an AVX2 scan that gives the same answer. The tables are rebuilt on
 * each call.
 */
#include "core/search.h"

#include "core/char_code_mode.h"
#include "core/little_endian.h"
#include "core/search_method.h"
#include "platform/ascii.h"

#include "platform/cp932.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KX_SEARCH_AVX2 1
#endif

namespace kx {
namespace {

using SkipTable = std::array<std::int32_t, 256>;

// The lower-case form a flagged position accepts besides its own byte.
struct Alternates {
    // An unflagged position repeats its own pattern byte here, so the search loops can test both
    // forms without looking at the flags.
    std::array<std::uint8_t, kMaxPatternBytes> alt{};
};

Alternates alternatesOf(const SearchPattern& p)
{
    Alternates a;
    // Adding 32 gives the lower-case form only because flagged bytes are upper case: 0x41 becomes
    // 0x61.
    for (std::size_t k = 0; k < p.bytes.size(); ++k)
        a.alt[k] = (p.caseless && p.letterFlags[k]) ? std::uint8_t(p.bytes[k] + 32) : p.bytes[k];
    return a;
}

// A text letter may match its upper-cased pattern letter or, as the trail
// byte of a two-byte character, its own byte: both forms of a letter shift
// by the smaller of their skips, so no shift steps over a hit.
void foldLetterSkips(SkipTable& skip, const SearchPattern& p)
{
    if (!p.caseless)
        return;
    for (int c = 'A'; c <= 'Z'; ++c) {
        // For a caseless "AB" the forward table has 1 for "A" but 2, the whole length, for "a";
        // both become 1.
        const std::int32_t s = std::min(skip[std::size_t(c)], skip[std::size_t(c + 32)]);
        skip[std::size_t(c)] = skip[std::size_t(c + 32)] = s;
    }
}

// Indexed by the text byte under the pattern's last position. That last byte is left out, as its
// skip would be 0 and the search would stand still. Later positions overwrite earlier ones,
// leaving the smallest shift: "ABCAB" gives A 1, C 2, B 3 and any other byte 5.
SkipTable forwardSkips(const SearchPattern& p)
{
    const std::int32_t m = p.size();
    SkipTable skip;
    skip.fill(m);
    for (std::int32_t k = 0; k <= m - 2; ++k)
        skip[p.bytes[std::size_t(k)]] = m - 1 - k;
    foldLetterSkips(skip, p);
    return skip;
}

// The mirror image, indexed by the text byte under the pattern's first position, which is left
// out. Running k downwards leaves the leftmost repeat: "ABCAB" gives B 1, C 2, A 3 and any other
// byte 5.
SkipTable backwardSkips(const SearchPattern& p)
{
    const std::int32_t m = p.size();
    SkipTable skip;
    skip.fill(m);
    for (std::int32_t k = m - 1; k >= 1; --k)
        skip[p.bytes[std::size_t(k)]] = k;
    foldLetterSkips(skip, p);
    return skip;
}

inline bool matchesAt(const std::uint8_t* w, const SearchPattern& p, const Alternates& a, std::int32_t from,
                      std::int32_t to)
{
    // The vector scans ask for 1 to m - 1, which is empty for two bytes and reversed for one.
    // Without this test a negative length would reach memcmp as a huge one.
    if (to <= from)
        return true;
    if (!p.caseless)
        return std::memcmp(w + from, p.bytes.data() + from, std::size_t(to - from)) == 0;
    for (std::int32_t k = from; k < to; ++k) {
        const std::uint8_t t = w[k];
        if (t != p.bytes[std::size_t(k)] && t != a.alt[std::size_t(k)])
            return false;
    }
    return true;
}

std::int64_t plainForward(const std::uint8_t* text, std::int32_t length, const SearchPattern& p, const SkipTable& skip,
                          const Alternates& a, std::int64_t firstStart)
{
    const std::int32_t m = p.size();
    // e is where the pattern's last byte lies in the text. It is 64 bits wide, so a shift near the
    // int32 limit cannot overflow.
    for (std::int64_t e = firstStart + m - 1; e < length;) {
        std::int32_t k = m - 1;
        std::int64_t i = e;
        while (k >= 0 && (text[i] == p.bytes[std::size_t(k)] || text[i] == a.alt[std::size_t(k)])) {
            --k;
            --i;
        }
        if (k < 0)
            return e - m + 1;
        // The shift depends on the byte at e, wherever the mismatch was. Seeking "ABCAB" in
        // "XXABCAB", e = 4 holds "C" and moves on by 2; the match at e = 6 answers 2.
        e += skip[text[e]];
    }
    return -1;
}

std::int64_t plainBackward(const std::uint8_t* text, std::int32_t length, const SearchPattern& p, const SkipTable& skip,
                           const Alternates& a, std::int64_t lastStart)
{
    const std::int32_t m = p.size();
    // Starts too late for the pattern to fit are pulled back. A text shorter than the pattern
    // gives a negative start, and the loop never runs.
    for (std::int64_t s = std::min<std::int64_t>(lastStart, std::int64_t(length) - m); s >= 0;) {
        std::int32_t k = 0;
        while (k < m && (text[s + k] == p.bytes[std::size_t(k)] || text[s + k] == a.alt[std::size_t(k)]))
            ++k;
        if (k == m)
            return s;
        s -= skip[text[s]];
    }
    return -1;
}

#ifdef KX_SEARCH_AVX2

// Candidates are the positions whose first and last bytes both match,
// 32 positions at a time; only those are compared in full.
struct Anchors {
    // Each register repeats one byte 32 times.
    __m256i first, firstAlt, last, lastAlt;
};

// Bit b of the answer stands for a pattern starting at at + b. The caller must make sure that m +
// 31 bytes can be read from `at`.
__attribute__((target("avx2"))) inline std::uint32_t candidates(const std::uint8_t* at, std::int32_t m,
                                                                const Anchors& an)
{
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + m - 1));
    const __m256i hf = _mm256_or_si256(_mm256_cmpeq_epi8(f, an.first), _mm256_cmpeq_epi8(f, an.firstAlt));
    const __m256i hl = _mm256_or_si256(_mm256_cmpeq_epi8(l, an.last), _mm256_cmpeq_epi8(l, an.lastAlt));
    return std::uint32_t(_mm256_movemask_epi8(_mm256_and_si256(hf, hl)));
}

// The target attribute permits AVX2 instructions here whatever the build's baseline, so these
// functions may run only after haveAvx2 has said yes.
__attribute__((target("avx2"))) Anchors anchorsOf(const SearchPattern& p, const Alternates& a)
{
    const std::size_t m = p.bytes.size();
    return {_mm256_set1_epi8(char(p.bytes[0])), _mm256_set1_epi8(char(a.alt[0])),
            _mm256_set1_epi8(char(p.bytes[m - 1])), _mm256_set1_epi8(char(a.alt[m - 1]))};
}

__attribute__((target("avx2"))) std::int64_t vectorForward(const std::uint8_t* text, std::int32_t length,
                                                           const SearchPattern& p, const Alternates& a,
                                                           std::int64_t firstStart)
{
    const std::int32_t m = p.size();
    const std::int64_t lastStart = std::int64_t(length) - m;
    const Anchors an = anchorsOf(p, a);
    std::int64_t i = firstStart;
    // Whole blocks: the last byte loaded is at i + m - 1 + 31 < length.
    // Two blocks are tested at once while neither holds a candidate, which
    // on ordinary data is nearly always.
    while (i + 31 <= lastStart) {
        if (i + 63 <= lastStart && (candidates(text + i, m, an) | candidates(text + i + 32, m, an)) == 0) {
            i += 64;
            continue;
        }
        std::uint32_t mask = candidates(text + i, m, an);
        while (mask) {
            // The lowest set bit is the lowest offset, so the first full match is the nearest hit.
            const int bit = __builtin_ctz(mask);
            // Both end bytes have matched already; only those between them are left to compare.
            if (matchesAt(text + i + bit, p, a, 1, m - 1))
                return i + bit;
            // Clears the lowest set bit, moving on to the next candidate.
            mask &= mask - 1;
        }
        i += 32;
    }
    // At most 31 starts remain, too few for a block without reading past the text. They are
    // compared whole, since their ends are untested.
    for (; i <= lastStart; ++i)
        if (matchesAt(text + i, p, a, 0, m))
            return i;
    return -1;
}

__attribute__((target("avx2"))) std::int64_t vectorBackward(const std::uint8_t* text, std::int32_t length,
                                                            const SearchPattern& p, const Alternates& a,
                                                            std::int64_t lastStart)
{
    const std::int32_t m = p.size();
    const Anchors an = anchorsOf(p, a);
    std::int64_t i = std::min<std::int64_t>(lastStart, std::int64_t(length) - m);
    // Blocks of the 32 starts i - 31 ... i, the highest first.
    while (i - 31 >= 0) {
        // Only the lower bound needs a test: the highest byte loaded is at i + m - 1, which the
        // clamp above keeps inside the text.
        if (i - 63 >= 0 && (candidates(text + i - 31, m, an) | candidates(text + i - 63, m, an)) == 0) {
            i -= 64;
            continue;
        }
        std::uint32_t mask = candidates(text + i - 31, m, an);
        while (mask) {
            // Going backwards the highest start is the nearest. The mask is not 0 here, as
            // __builtin_clz requires.
            const int bit = 31 - __builtin_clz(mask);
            if (matchesAt(text + i - 31 + bit, p, a, 1, m - 1))
                return i - 31 + bit;
            mask &= ~(std::uint32_t(1) << bit);
        }
        i -= 32;
    }
    for (; i >= 0; --i)
        if (matchesAt(text + i, p, a, 0, m))
            return i;
    return -1;
}

bool haveAvx2()
{
    // The processor is asked once and the answer kept.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

// Must hold before alternatesOf runs: a longer pattern would overrun its array, and a caseless one
// needs a flag for every byte.
bool usable(const SearchPattern& p)
{
    return !p.bytes.empty() && p.bytes.size() <= kMaxPatternBytes &&
           (!p.caseless || p.letterFlags.size() == p.bytes.size());
}

} // namespace

// Digits pair up into bytes, and a space or the end of the text completes a lone digit: "4 1F2"
// gives 04 1F 02. Any other character ends the parse, so "41 5x" gives only 41.
std::vector<std::uint8_t> parseHexData(std::string_view text)
{
    std::vector<std::uint8_t> out;
    int value = 0, digits = 0;
    for (char c : text) {
        const int d = hexDigitValue(std::uint8_t(c));
        if (d >= 0) {
            value = value * 16 + d;
            if (++digits == 2) {
                out.push_back(std::uint8_t(value));
                value = digits = 0;
            }
        } else if (c == ' ') {
            if (digits == 1)
                out.push_back(std::uint8_t(value));
            value = digits = 0;
        } else {
            return out; // a lone digit before it is dropped
        }
        // Leaving as soon as the limit is reached also keeps the lone digit after the loop from
        // exceeding it.
        if (out.size() == kMaxPatternBytes)
            return out;
    }
    if (digits == 1)
        out.push_back(std::uint8_t(value));
    return out;
}

std::optional<SearchPattern> unicodePattern(std::u16string_view units)
{
    // Too many units are refused, not cut short.
    if (units.empty() || units.size() > kMaxUnicodeUnits)
        return std::nullopt;
    SearchPattern p;
    appendLe16Units(p.bytes, units);
    return p;
}

// Answers nothing when no bytes result, which covers empty text, hexadecimal text without a usable
// digit and an unknown method.
std::optional<SearchPattern> buildPattern(std::string_view text, std::int32_t method, std::int32_t charCodeMode)
{
    SearchPattern p;
    if (method == SearchHexData) {
        p.bytes = parseHexData(text);
    } else if (method == SearchString || method == SearchStringExactCase) {
        text = text.substr(0, kMaxSearchTextBytes);
        if (charCodeMode == CharCodeUnicode) {
            // Both string methods give the same pattern in this mode.
            return unicodePattern(cp932::toUtf16(text));
        } else if (method == SearchStringExactCase) {
            p.bytes.assign(text.begin(), text.end());
        } else {
            p.caseless = true;
            // In UTF-8 and EUC-JP every byte of a multi-byte character is
            // 0x80 or above, so each byte below is a character of its own.
            const bool pairs = !readsOwnCharacters(charCodeMode);
            for (std::size_t i = 0; i < text.size(); ++i) {
                const auto b = std::uint8_t(text[i]);
                // The trail byte of a pair can have the value of an ASCII letter, as in 0x83 0x41.
                // Taking both bytes unflagged keeps 0x41 from also matching 0x61, which would be
                // another character. A lead byte at the end or before a 0 stands alone.
                if (pairs && cp932::isLeadByte(b) && i + 1 < text.size() && text[i + 1] != 0) {
                    p.bytes.push_back(b);
                    p.bytes.push_back(std::uint8_t(text[++i]));
                    p.letterFlags.insert(p.letterFlags.end(), {0, 0});
                } else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) {
                    // Stored in upper case, as alternatesOf and foldLetterSkips expect.
                    p.bytes.push_back(b >= 'a' ? std::uint8_t(b - 32) : b);
                    p.letterFlags.push_back(1);
                } else {
                    p.bytes.push_back(b);
                    p.letterFlags.push_back(0);
                }
            }
        }
    }
    if (p.bytes.empty())
        return std::nullopt;
    return p;
}

// Runs the skip-table loop even where AVX2 is available.
std::int64_t horspoolForward(const std::uint8_t* text, std::int32_t length, const SearchPattern& p,
                             std::int64_t firstStart)
{
    if (!usable(p) || firstStart < 0)
        return -1;
    return plainForward(text, length, p, forwardSkips(p), alternatesOf(p), firstStart);
}

std::int64_t horspoolBackward(const std::uint8_t* text, std::int32_t length, const SearchPattern& p,
                              std::int64_t lastStart)
{
    // A negative lastStart needs no check, as the loop then ends at once with -1.
    if (!usable(p))
        return -1;
    return plainBackward(text, length, p, backwardSkips(p), alternatesOf(p), lastStart);
}

std::int64_t searchForward(const std::uint8_t* text, std::int32_t length, const SearchPattern& p,
                           std::int64_t firstStart)
{
    if (!usable(p) || firstStart < 0)
        return -1;
    const Alternates a = alternatesOf(p);
    // The skips never step over a hit, so the loop finds the nearest one,
    // as the vector scan does.
#ifdef KX_SEARCH_AVX2
    if (haveAvx2())
        return vectorForward(text, length, p, a, firstStart);
#endif
    // The skip table is built only on this path; the vector scan has no use for it.
    return plainForward(text, length, p, forwardSkips(p), a, firstStart);
}

std::int64_t searchBackward(const std::uint8_t* text, std::int32_t length, const SearchPattern& p,
                            std::int64_t lastStart)
{
    if (!usable(p))
        return -1;
    const Alternates a = alternatesOf(p);
#ifdef KX_SEARCH_AVX2
    // Both ways answer the highest start not above lastStart.
    if (haveAvx2())
        return vectorBackward(text, length, p, a, lastStart);
#endif
    return plainBackward(text, length, p, backwardSkips(p), a, lastStart);
}

} // namespace kx
