#include "core/char_code_mode.h"
#include "core/search.h"
#include "core/search_history.h"
#include "core/search_method.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace kx {
namespace {

using namespace std::string_literals;
using Bytes = std::vector<std::uint8_t>;

// Every start checked in turn: the answer no skip can get wrong.
std::int64_t naiveForward(const Bytes& text, std::int32_t n, const SearchPattern& p, std::int64_t from)
{
    for (std::int64_t s = from; s + p.size() <= n; ++s) {
        std::int32_t k = 0;
        while (k < p.size() && (text[std::size_t(s + k)] == p.bytes[std::size_t(k)] ||
                                (p.caseless && p.letterFlags[std::size_t(k)] &&
                                 text[std::size_t(s + k)] == p.bytes[std::size_t(k)] + 32)))
            ++k;
        if (k == p.size())
            return s;
    }
    return -1;
}

std::int64_t naiveBackward(const Bytes& text, std::int32_t n, const SearchPattern& p, std::int64_t last)
{
    for (std::int64_t s = std::min<std::int64_t>(last, n - p.size()); s >= 0; --s)
        if (naiveForward(text, n, p, s) == s)
            return s;
    return -1;
}

// The fast scans and the plain Horspool loops against every start checked
// in turn, hits and misses in both directions, on text with many near
// matches: Shift-JIS lead bytes before letters, and UTF-8 and EUC-JP
// characters whose bytes sit next to letters and differ from each other by
// 32, in texts long enough for whole vector blocks.
TEST(SearchScan, FindsWhatEveryStartCheckedInTurnFinds)
{
    const std::vector<std::string> shiftJis = {"a", "A", "b", "B", "\x83", "\x61", "\x82"};
    const std::vector<std::string> utf8 = {"a", "A", "b", "\xE3\x81\x81", "\xE3\x81\xA1", "\xE3\x81\xE1", "日", "Ａ"};
    const std::vector<std::string> euc = {"a",        "A",        "b",        "\xA4\xA1",
                                          "\xA4\xC1", "\xA4\xE1", "\x8E\xB1", "\x8F\xB0\xA1"};
    const struct {
        std::int32_t mode;
        const std::vector<std::string>& alphabet;
        unsigned seed;
        int rounds, maxPieces, maxPatternPieces, maxStride;
    } cases[] = {
        {CharCodeShiftJis, shiftJis, 7, 300, 300, 6, 40},
        {CharCodeUtf8, utf8, 11, 200, 120, 4, 30},
        {CharCodeEucJp, euc, 13, 200, 120, 4, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        std::mt19937 rng(c.seed);
        for (int round = 0; round < c.rounds; ++round) {
            std::string doc;
            const int pieces = int(rng() % unsigned(c.maxPieces));
            for (int i = 0; i < pieces; ++i)
                doc += c.alphabet[rng() % c.alphabet.size()];
            std::string pat;
            const int m = 1 + int(rng() % unsigned(c.maxPatternPieces));
            for (int i = 0; i < m; ++i)
                pat += c.alphabet[rng() % c.alphabet.size()];
            const auto n = std::int32_t(doc.size());
            Bytes text(doc.begin(), doc.end());
            text.resize(text.size() + 64, 'a'); // storage past the length, never a hit
            for (std::int32_t method : {SearchString, SearchStringExactCase}) {
                const auto p = buildPattern(pat, method, c.mode);
                ASSERT_TRUE(p);
                for (std::int64_t from = 0; from <= n; from += 1 + std::int64_t(rng() % unsigned(c.maxStride))) {
                    const std::int64_t forward = naiveForward(text, n, *p, from);
                    const std::int64_t backward = naiveBackward(text, n, *p, from - 1);
                    EXPECT_EQ(searchForward(text.data(), n, *p, from), forward);
                    EXPECT_EQ(horspoolForward(text.data(), n, *p, from), forward);
                    EXPECT_EQ(searchBackward(text.data(), n, *p, from - 1), backward);
                    EXPECT_EQ(horspoolBackward(text.data(), n, *p, from - 1), backward);
                }
            }
        }
    }
}

TEST(SearchHistoryList, KeepsSixteenMostRecentFirst)
{
    SearchHistory h;
    h.remember("abc");
    h.remember("ABC");
    EXPECT_EQ(h.entries(), (std::vector<std::string>{"abc"}));
    for (int i = 0; i < 16; ++i)
        h.remember(std::string(1, 't').append(std::to_string(i)));
    ASSERT_EQ(h.entries().size(), 16u);
    EXPECT_EQ(h.entries().front(), "t15");
    EXPECT_EQ(h.entries().back(), "t0"); // "abc" was the 17th and dropped
    h.remember("T3");
    EXPECT_EQ(h.entries().front(), "T3");
    EXPECT_EQ(h.entries().size(), 16u);
    EXPECT_EQ(std::count(h.entries().begin(), h.entries().end(), "t3"), 0);
}

TEST(SearchHistoryList, LooksAtTheFirstEntryLast)
{
    SearchHistory h;
    h.setEntries({"abc", "x", "ABC"});
    EXPECT_EQ(h.find("Abc"), 2);
    h.remember("Abc");
    EXPECT_EQ(h.entries(), (std::vector<std::string>{"Abc", "abc", "x"}));
    h.setEntries(std::vector<std::string>(20, "e"));
    EXPECT_EQ(h.entries().size(), 16u);
}

TEST(SearchHistoryList, KeepsLoadedEntriesAsTheyCame)
{
    // An empty stored text is a list entry like any other; the entries
    // after it keep their places.
    SearchHistory h;
    h.setEntries({"", "x", "", "y"});
    EXPECT_EQ(h.entries(), (std::vector<std::string>{"", "x", "", "y"}));
}

} // namespace
} // namespace kx
