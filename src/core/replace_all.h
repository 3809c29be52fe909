#pragma once
// Replacing every hit of a pattern at once, knowing nothing of the editor:
// finding the hits, and building the document after (or, for an undo,
// before) the replacement in one sweep over its bytes. The sweep works from
// one record that holds everything both directions need, so that the
// journal keeps exactly that record.
//
// The record's payload (all int32 little-endian):
//   findLength replaceLength
//   replacement bytes                  (replaceLength)
//   hit offsets, before the replacement (count x 4), ascending, never overlapping
//   each hit's original bytes          (count x findLength)

#include "core/search.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kx {

// Documents larger than this show their replace-all's progress and may
// cancel it.
inline constexpr std::int64_t kReplaceProgressThreshold = std::int64_t(256) << 20;

// The bytes of work between two questions to the progress.
inline constexpr std::int64_t kReplaceChunk = std::int64_t(16) << 20;

// Asked between the parts of a long run; false stops it. done and total
// count bytes of work, the scan and the sweep together.
class ReplaceProgress {
public:
    virtual ~ReplaceProgress() = default;
    virtual bool proceed(std::int64_t done, std::int64_t total) = 0;
};

// The hits of the pattern that lie wholly inside [from, to), the first at
// or after `from`, each starting at or after the previous one's end.
// Nothing when the progress stopped the scan.
std::optional<std::vector<std::int32_t>> findAllHits(const std::uint8_t* text, std::int32_t from, std::int32_t to,
                                                     const SearchPattern& p, ReplaceProgress* progress,
                                                     std::int64_t total);

// The length after replacing `count` hits of findLength bytes by
// replaceLength bytes; computed wide, so that a result past the document's
// limit can be refused before anything changes.
inline std::int64_t lengthAfterReplacing(std::int64_t length, std::int64_t count, std::int32_t findLength,
                                         std::int32_t replaceLength)
{
    return length + count * (std::int64_t(replaceLength) - findLength);
}

// The payload's size for these counts; more than int32 can hold when too
// large for a journal record.
inline std::int64_t replaceRecordSize(std::int64_t count, std::int32_t findLength, std::int32_t replaceLength)
{
    return 8 + std::int64_t(replaceLength) + count * (4 + std::int64_t(findLength));
}

// A payload's parts, read in place.
class ReplaceRecord {
public:
    // Checks the payload's own layout; nothing when it does not hold.
    static std::optional<ReplaceRecord> read(const std::uint8_t* payload, std::int64_t size, std::int32_t count);

    std::int32_t count() const { return count_; }
    std::int32_t findLength() const { return findLength_; }
    std::int32_t replaceLength() const { return replaceLength_; }
    const std::uint8_t* replacement() const { return replacement_; }
    std::int32_t hit(std::int32_t i) const;
    const std::uint8_t* original(std::int32_t i) const { return originals_ + std::int64_t(i) * findLength_; }
    // The length of the document before the replacement, given the length after.
    std::int64_t lengthBefore(std::int64_t lengthAfter) const
    {
        return lengthAfter - std::int64_t(count_) * (replaceLength_ - findLength_);
    }
    // The hits lie in a document of that length (before the replacement).
    bool fits(std::int64_t lengthBefore) const;

private:
    std::int32_t count_ = 0;
    std::int32_t findLength_ = 0;
    std::int32_t replaceLength_ = 0;
    const std::uint8_t* replacement_ = nullptr;
    const std::uint8_t* hits_ = nullptr;
    const std::uint8_t* originals_ = nullptr;
};

// Writes the payload for replacing these hits of `text` (the document
// before) by `replacement` into `out`, which holds replaceRecordSize bytes.
void writeReplaceRecord(std::uint8_t* out, const std::uint8_t* text, const std::vector<std::int32_t>& hits,
                        std::int32_t findLength, const std::vector<std::uint8_t>& replacement);

// The replacement done in place, in one sweep over the document's bytes:
// forward puts the replacement at every hit of the document before;
// backward turns the document after back into the one before, hit by hit
// from the originals. Each byte moves at most once, to its final place.
// `text` holds `length` bytes and has room for the other direction's
// length. A progress may stop the sweep; it is then swept back, so that
// the bytes are exactly as they were, and the answer is false. The
// progress is asked every few MiB moved, counting on from `done`.
bool replaceInPlace(const ReplaceRecord& rec, bool forward, std::uint8_t* text, std::int64_t length,
                    ReplaceProgress* progress, std::int64_t done, std::int64_t total);

// The same when the lengths agree: only the hits are written.
void writeReplaceInPlace(const ReplaceRecord& rec, bool forward, std::uint8_t* text);

} // namespace kx
