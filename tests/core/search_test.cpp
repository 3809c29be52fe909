#include "core/char_code_mode.h"
#include "core/search.h"
#include "core/search_history.h"
#include "core/search_method.h"

#include <gtest/gtest.h>
#include <random>

namespace kx {
namespace {

using namespace std::string_literals;
using Bytes = std::vector<std::uint8_t>;

// The fast scans against the plain Horspool loops, hits and misses in both
// directions, on text with many near matches.
TEST(SearchScan, GivesExactlyTheAnswersOfThePlainLoops)
{
    std::mt19937 rng(7);
    const char alphabet[] = "aAbB\x83\x61\x82";
    for (int round = 0; round < 300; ++round) {
        const int n = int(rng() % 300);
        Bytes text(std::size_t(n) + 64, 0x61);
        for (int i = 0; i < n; ++i)
            text[std::size_t(i)] = std::uint8_t(alphabet[rng() % 7]);
        std::string pat;
        const int m = 1 + int(rng() % 6);
        for (int i = 0; i < m; ++i)
            pat.push_back(alphabet[rng() % 7]);
        for (std::int32_t method : {SearchString, SearchStringExactCase}) {
            const auto p = buildPattern(pat, method, CharCodeShiftJis);
            ASSERT_TRUE(p);
            for (std::int64_t from = 0; from <= n; from += 1 + std::int64_t(rng() % 40)) {
                EXPECT_EQ(searchForward(text.data(), n, *p, from), horspoolForward(text.data(), n, *p, from));
                EXPECT_EQ(searchBackward(text.data(), n, *p, from - 1), horspoolBackward(text.data(), n, *p, from - 1));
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
