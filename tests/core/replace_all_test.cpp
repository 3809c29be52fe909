// The replace engine below the editor: the hits it finds, the record it
// keeps and the sweeps that build the document after and before.

#include "core/replace_all.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Only the bytes are filled in; the pattern's other members keep their defaults.
SearchPattern exact(const std::string& s)
{
    SearchPattern p;
    p.bytes.assign(s.begin(), s.end());
    return p;
}

// The payload, built in a block of its own.
Bytes makeReplaceRecord(const std::uint8_t* text, const std::vector<std::int32_t>& hits, std::int32_t findLength,
                        const Bytes& replacement)
{
    // The writer fills memory the caller provides, so the size is computed first and the block is
    // exactly that long. For two hits of 2 bytes and a 1-byte replacement it is 8 + 1 + 2 * (4 +
    // 2) = 21 bytes: a head, the replacement, then an offset and the original bytes for each hit.
    Bytes out(std::size_t(replaceRecordSize(std::int64_t(hits.size()), findLength, std::int32_t(replacement.size()))));
    writeReplaceRecord(out.data(), text, hits, findLength, replacement);
    return out;
}

std::vector<std::int32_t> hitsOf(const std::string& text, const std::string& find, std::int32_t from, std::int32_t to)
{
    // The result is dereferenced unchecked. No progress object is passed, so nothing can stop the
    // scan and leave the result empty.
    return *findAllHits(reinterpret_cast<const std::uint8_t*>(text.data()), from, to, exact(find), nullptr, 0);
}

// The scan goes left to right and resumes after the end of each hit, so "aa" in "aaaaa" is found
// at 0 and 2, and the last byte is left over. `to` is exclusive and a hit must end by it: with a
// range of 0 to 7, the "ab" at 6 would end at 8 and is left out.
TEST(FindAllHits, HitsNeverOverlapAndLieWhollyInsideTheRange)
{
    struct Case {
        const char* name;
        std::string text, find;
        std::int32_t from, to;
        std::vector<std::int32_t> hits;
    };
    const Case cases[] = {
        {"overlapping candidates", "aaaaa", "aa", 0, 5, {0, 2}},
        {"three in a row", "abcabcabc", "abc", 0, 9, {0, 3, 6}},
        {"a range starting inside a hit", "abababab", "ab", 1, 8, {2, 4, 6}},
        {"a range ending inside a hit", "abababab", "ab", 0, 7, {0, 2, 4}},
        {"a range of exactly one hit", "xxabxx", "ab", 2, 4, {2}},
        {"a range shorter than the pattern", "ab", "ab", 0, 1, {}},
        {"no hit", "abcdef", "zz", 0, 6, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitsOf(c.text, c.find, c.from, c.to), c.hits) << c.name;
}

TEST(FindAllHits, AHitAcrossAChunkBoundaryIsFoundOnceAndTheNextStartsAfterIt)
{
    const auto c = std::size_t(kReplaceChunk);
    std::string text(c + 64, 'x');
    // The four letters lie at c - 1 to c + 2, so the first hit has one byte on each side of the
    // boundary. A scan that began afresh at c would report a hit there, overlapping the first.
    text.replace(c - 1, 4, "aaaa");
    EXPECT_EQ(hitsOf(text, "aa", 0, std::int32_t(text.size())),
              (std::vector<std::int32_t>{std::int32_t(c - 1), std::int32_t(c + 1)}));
}

// Counts the questions asked and answers no to the one numbered `stopAt_`, counting from 1. With 0
// it never stops, as the count is already 1 at the first comparison.
class StopAt : public ReplaceProgress {
public:
    explicit StopAt(int call) : stopAt_(call) {}
    int calls = 0;
    // Starts below 0 so that a first report of 0 bytes done still counts as progress in order.
    std::int64_t lastDone = -1;
    bool monotonic = true;
    bool proceed(std::int64_t done, std::int64_t total) override
    {
        // Once false it stays false. Reporting the same position twice is allowed; going back or
        // passing the total is not.
        monotonic = monotonic && done >= lastDone && done <= total;
        lastDone = done;
        return ++calls != stopAt_;
    }

private:
    int stopAt_;
};

TEST(FindAllHits, TheProgressIsAskedEveryChunkAndMayStopTheScan)
{
    // Two whole chunks and 10 bytes give three questions. The pattern "b" does not occur, so a
    // scan that runs to its end returns an empty list, which still tests true; only a stopped scan
    // returns no list.
    const std::string text(std::size_t(2 * kReplaceChunk + 10), 'a');
    const auto* b = reinterpret_cast<const std::uint8_t*>(text.data());
    StopAt all(0);
    ASSERT_TRUE(findAllHits(b, 0, std::int32_t(text.size()), exact("b"), &all, std::int64_t(text.size())));
    EXPECT_EQ(all.calls, 3);
    EXPECT_TRUE(all.monotonic);
    StopAt second(2);
    EXPECT_FALSE(findAllHits(b, 0, std::int32_t(text.size()), exact("b"), &second, std::int64_t(text.size())));
    // After the refusal at the second question the scan must not ask again.
    EXPECT_EQ(second.calls, 2);
}

// The sweep in place over a copy of `source` with room for either length.
Bytes sweep(const Bytes& payload, std::int32_t count, bool forward, const Bytes& source, std::int64_t outLength,
            ReplaceProgress* progress = nullptr, bool* done = nullptr)
{
    const auto rec = ReplaceRecord::read(payload.data(), std::int64_t(payload.size()), count);
    EXPECT_TRUE(rec);
    Bytes text = source;
    // A longer result needs room past the source. The filler 0xEE shows up in the comparison if
    // the sweep leaves one of those added bytes unwritten.
    text.resize(std::max(source.size(), std::size_t(outLength)), 0xEE);
    const bool ok =
        replaceInPlace(*rec, forward, text.data(), std::int64_t(source.size()), progress, 0, std::int64_t(text.size()));
    // A caller that passes `done` judges the outcome itself; for the others a sweep that doesn't
    // finish is a failure.
    if (done)
        *done = ok;
    else
        EXPECT_TRUE(ok);
    // A stopped sweep has put the source back, so the text is cut to the source's length, not to
    // the length of the result.
    text.resize(std::size_t(ok ? outLength : std::int64_t(source.size())));
    return text;
}

// The same payload serves both directions. In the first case the hits at 1, 5 and 7 each grow by
// one byte, so 9 bytes become 12, and the backward sweep takes those 12 as its source and returns
// to 9. In the last case the replacement contains the search text, which must not be replaced
// again.
TEST(ReplaceRecord, SweepsForwardAndBackRestoreEveryByte)
{
    struct Case {
        const char* name;
        std::string before, find, with, after;
    };
    const Case cases[] = {
        {"longer", "xABxxABAB", "AB", "123", "x123xx123123"},
        {"shorter", "ABxABx", "AB", "9", "9x9x"},
        {"deleting", "ABABxAB", "AB", "", "x"},
        {"a hit at each end", "ABxxAB", "AB", "ABAB", "ABABxxABAB"},
    };
    for (const Case& c : cases) {
        const Bytes before(c.before.begin(), c.before.end());
        const auto hits = hitsOf(c.before, c.find, 0, std::int32_t(c.before.size()));
        const Bytes with(c.with.begin(), c.with.end());
        const Bytes payload = makeReplaceRecord(before.data(), hits, std::int32_t(c.find.size()), with);
        EXPECT_EQ(std::int64_t(payload.size()),
                  replaceRecordSize(std::int64_t(hits.size()), std::int32_t(c.find.size()), std::int32_t(with.size())))
            << c.name;
        const auto n = std::int32_t(hits.size());
        const Bytes after = sweep(payload, n, true, before, std::int64_t(c.after.size()));
        EXPECT_EQ(std::string(after.begin(), after.end()), c.after) << c.name;
        EXPECT_EQ(sweep(payload, n, false, after, std::int64_t(before.size())), before) << c.name;
    }
}

TEST(ReplaceRecord, AStoppedSweepIsSweptBackToEveryByte)
{
    // Hits a chunk apart, so that the sweep asks between them.
    const std::size_t gap = std::size_t(kReplaceChunk) + 5;
    Bytes before(3 * gap, 'x');
    std::vector<std::int32_t> hits;
    for (std::size_t i = 0; i < 3; ++i) {
        std::memcpy(before.data() + i * gap + 1, "AB", 2);
        hits.push_back(std::int32_t(i * gap + 1));
    }
    for (const Bytes& with : {Bytes{'1', '2', '3'}, Bytes{'9'}}) {
        const Bytes payload = makeReplaceRecord(before.data(), hits, 2, with);
        // Three hits change the length by the difference each: 3 bytes more for "123", 3 fewer for
        // "9". Both signs are tried, since text moves apart in one case and together in the other.
        const std::int64_t after = std::int64_t(before.size()) + 3 * (std::int64_t(with.size()) - 2);
        int calls = 0;
        {
            // A run that is never stopped counts the questions, so that the loop below can stop at
            // each one in turn.
            StopAt none(0);
            sweep(payload, 3, true, before, after, &none);
            calls = none.calls;
            EXPECT_TRUE(none.monotonic);
        }
        // With two questions or more, at least one stop comes after the sweep was already told to
        // go on.
        ASSERT_GE(calls, 2);
        for (int k = 1; k <= calls; ++k) {
            StopAt stop(k);
            // Starts true, so the check below fails unless the sweep itself reports the stop.
            bool done = true;
            const Bytes back = sweep(payload, 3, true, before, after, &stop, &done);
            EXPECT_FALSE(done) << k;
            EXPECT_TRUE(back == before) << "stopped at question " << k << " of " << calls;
        }
    }
}

TEST(ReplaceRecord, ADamagedPayloadIsRefused)
{
    const std::string text = "ABAB";
    const Bytes with{'x'};
    const Bytes payload = makeReplaceRecord(reinterpret_cast<const std::uint8_t*>(text.data()), {0, 2}, 2, with);
    const auto size = std::int64_t(payload.size());
    EXPECT_TRUE(ReplaceRecord::read(payload.data(), size, 2));
    // Three hits would need 8 + 1 + 3 * 6 = 27 bytes, but the payload has 21. The count is not
    // taken on its own; it must agree with the size.
    EXPECT_FALSE(ReplaceRecord::read(payload.data(), size, 3)) << "hit count against the size";
    EXPECT_FALSE(ReplaceRecord::read(payload.data(), size - 1, 2)) << "short";
    EXPECT_FALSE(ReplaceRecord::read(payload.data(), size, 0)) << "no hit";
    Bytes zeroFind = payload;
    // The first four bytes hold the length of the search text.
    std::memset(zeroFind.data(), 0, 4);
    EXPECT_FALSE(ReplaceRecord::read(zeroFind.data(), size, 2)) << "empty find text";
    // Reading checks the payload by itself; `fits` checks its hits against a document length. The
    // last hit covers bytes 2 and 3, so 4 bytes are enough and 3 are not.
    const auto rec = ReplaceRecord::read(payload.data(), size, 2);
    EXPECT_TRUE(rec->fits(4));
    EXPECT_FALSE(rec->fits(3)) << "the last hit past the end";
    Bytes overlapping = payload;
    // Index 13 is past the 8-byte head, the 1-byte replacement and the first hit's 4-byte offset:
    // the low byte of the second offset. The size still agrees, so it is `fits` that must notice
    // the overlap.
    overlapping[8 + 1 + 4] = 1; // the second hit at 1, inside the first
    EXPECT_FALSE(ReplaceRecord::read(overlapping.data(), size, 2)->fits(4));
}

TEST(ReplaceRecord, InPlaceWritesTheReplacementAndBringsTheOriginalsBack)
{
    std::string text = "abXaBx";
    // The replacement is as long as the search text, so no byte outside the hits has to move.
    const Bytes with{'Q', 'R'};
    // Caseless hits hold different bytes; each one's own come back.
    const Bytes payload = makeReplaceRecord(reinterpret_cast<const std::uint8_t*>(text.data()), {0, 3}, 2, with);
    const auto rec = ReplaceRecord::read(payload.data(), std::int64_t(payload.size()), 2);
    auto* b = reinterpret_cast<std::uint8_t*>(text.data());
    writeReplaceInPlace(*rec, true, b);
    EXPECT_EQ(text, "QRXQRx");
    writeReplaceInPlace(*rec, false, b);
    EXPECT_EQ(text, "abXaBx");
}

TEST(ReplaceRecord, TheLengthsAreComputedWide)
{
    // 16 hits growing by 2 bytes each add 0x20, giving 0x80000010, which is past the largest
    // 32-bit signed value.
    EXPECT_EQ(lengthAfterReplacing(0x7FFFFFF0, 0x10, 1, 3), std::int64_t(0x7FFFFFF0) + 0x20);
    // Each hit takes 4 bytes of offset and 4 of original text, so the hits alone need 0x200000000
    // bytes, more than 32 bits can hold.
    EXPECT_EQ(replaceRecordSize(0x40000000, 4, 6), 8 + 6 + std::int64_t(0x40000000) * 8);
}

} // namespace
} // namespace kx
