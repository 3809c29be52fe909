#include "core/replace_all.h"

#include "core/little_endian.h"

#include <algorithm>
#include <cstring>

namespace kx {
namespace {

// Where hit i stands before and after one direction of the sweep, and what
// it holds there; the reverse of a layout swaps the two sides.
struct Layout {
    const ReplaceRecord& rec;
    bool forward; // from the document before to the one after

    std::int64_t shift(std::int32_t i) const { return std::int64_t(i) * (rec.replaceLength() - rec.findLength()); }
    std::int64_t from(std::int32_t i) const { return rec.hit(i) + (forward ? 0 : shift(i)); }
    std::int64_t to(std::int32_t i) const { return rec.hit(i) + (forward ? shift(i) : 0); }
    std::int32_t fromLength() const { return forward ? rec.findLength() : rec.replaceLength(); }
    std::int32_t toLength() const { return forward ? rec.replaceLength() : rec.findLength(); }
    const std::uint8_t* bytes(std::int32_t i) const { return forward ? rec.replacement() : rec.original(i); }
    Layout reversed() const { return Layout{rec, !forward}; }
};

// Counts the bytes moved and asks the progress every chunk.
class Mover {
public:
    Mover(ReplaceProgress* progress, std::int64_t done, std::int64_t total)
        : progress_(progress), done_(done), total_(total)
    {
    }
    void move(std::uint8_t* text, std::int64_t to, std::int64_t from, std::int64_t n)
    {
        if (n > 0 && to != from)
            std::memmove(text + to, text + from, std::size_t(n));
        moved_ += std::max<std::int64_t>(n, 0);
    }
    // False when the progress asks to stop.
    bool check()
    {
        if (!progress_ || moved_ < nextCheck_)
            return true;
        nextCheck_ = moved_ + kReplaceChunk;
        return progress_->proceed(done_ + moved_, total_);
    }
    bool finish() { return !progress_ || progress_->proceed(done_ + moved_, total_); }

private:
    ReplaceProgress* progress_;
    std::int64_t done_, total_;
    std::int64_t moved_ = 0;
    std::int64_t nextCheck_ = kReplaceChunk;
};

// Hits [first, last) to their places of the layout, with the bytes between
// them; those before hit `first` stay. Growing, the sweep runs from the
// last hit down and the bytes after it, up to `fromEnd`, go along first;
// shrinking, it runs up and those bytes go along last. Answers how far it
// got: `first` (growing) or `last` (shrinking) when done, otherwise the
// hit it stopped at, every hit from there up (growing) or before it
// (shrinking) in place.
std::int32_t sweep(const Layout& l, std::uint8_t* text, std::int32_t first, std::int32_t last, std::int64_t fromEnd,
                   Mover& mover)
{
    const std::int64_t fl = l.fromLength(), tl = l.toLength();
    if (tl > fl) {
        for (std::int32_t i = last - 1; i >= first; --i) {
            const std::int64_t end = i == last - 1 ? fromEnd : l.from(i + 1);
            mover.move(text, l.to(i) + tl, l.from(i) + fl, end - (l.from(i) + fl));
            if (tl > 0)
                std::memcpy(text + l.to(i), l.bytes(i), std::size_t(tl));
            if (i > first && !mover.check())
                return i;
        }
        return first;
    }
    for (std::int32_t i = first; i < last; ++i) {
        if (i > first)
            mover.move(text, l.to(i - 1) + tl, l.from(i - 1) + fl, l.from(i) - (l.from(i - 1) + fl));
        if (tl > 0)
            std::memcpy(text + l.to(i), l.bytes(i), std::size_t(tl));
        if (i + 1 < last && !mover.check())
            return i + 1;
    }
    mover.move(text, l.to(last - 1) + tl, l.from(last - 1) + fl, fromEnd - (l.from(last - 1) + fl));
    return last;
}

constexpr std::int64_t kHeadFields = 8; // findLength, replaceLength

} // namespace

std::optional<std::vector<std::int32_t>> findAllHits(const std::uint8_t* text, std::int32_t from, std::int32_t to,
                                                     const SearchPattern& p, ReplaceProgress* progress,
                                                     std::int64_t total)
{
    std::vector<std::int32_t> hits;
    const std::int32_t m = p.size();
    if (m <= 0 || from < 0)
        return hits;
    std::int64_t pos = from;
    for (std::int64_t chunkEnd = from; chunkEnd < to;) {
        chunkEnd = std::min<std::int64_t>(to, chunkEnd + kReplaceChunk);
        // Every hit that starts inside the chunk ends before this.
        const std::int64_t limit = std::min<std::int64_t>(to, chunkEnd + m - 1);
        for (std::int64_t h; (h = searchForward(text, std::int32_t(limit), p, pos)) >= 0; pos = h + m)
            hits.push_back(std::int32_t(h));
        pos = std::max(pos, chunkEnd);
        if (progress && !progress->proceed(chunkEnd - from, total))
            return std::nullopt;
    }
    return hits;
}

std::optional<ReplaceRecord> ReplaceRecord::read(const std::uint8_t* payload, std::int64_t size, std::int32_t count)
{
    if (!payload || size < kHeadFields || count < 1)
        return std::nullopt;
    ReplaceRecord r;
    r.count_ = count;
    r.findLength_ = std::int32_t(readLe32(payload));
    r.replaceLength_ = std::int32_t(readLe32(payload + 4));
    if (r.findLength_ < 1 || r.replaceLength_ < 0 || size != replaceRecordSize(count, r.findLength_, r.replaceLength_))
        return std::nullopt;
    r.replacement_ = payload + kHeadFields;
    r.hits_ = r.replacement_ + r.replaceLength_;
    r.originals_ = r.hits_ + std::int64_t(count) * 4;
    return r;
}

std::int32_t ReplaceRecord::hit(std::int32_t i) const { return std::int32_t(readLe32(hits_ + std::int64_t(i) * 4)); }

bool ReplaceRecord::fits(std::int64_t lengthBefore) const
{
    std::int64_t end = 0; // the previous hit's end
    for (std::int32_t i = 0; i < count_; ++i) {
        const std::int64_t h = hit(i);
        if (h < end)
            return false;
        end = h + findLength_;
    }
    return end <= lengthBefore;
}

void writeReplaceRecord(std::uint8_t* out, const std::uint8_t* text, const std::vector<std::int32_t>& hits,
                        std::int32_t findLength, const std::vector<std::uint8_t>& replacement)
{
    const auto r = std::int32_t(replacement.size());
    std::uint8_t* p = out;
    writeLe32(p, std::uint32_t(findLength));
    writeLe32(p + 4, std::uint32_t(r));
    p += kHeadFields;
    if (r > 0)
        std::memcpy(p, replacement.data(), std::size_t(r));
    p += r;
    for (std::int32_t h : hits) {
        writeLe32(p, std::uint32_t(h));
        p += 4;
    }
    for (std::int32_t h : hits) {
        std::memcpy(p, text + h, std::size_t(findLength));
        p += findLength;
    }
}

bool replaceInPlace(const ReplaceRecord& rec, bool forward, std::uint8_t* text, std::int64_t length,
                    ReplaceProgress* progress, std::int64_t done, std::int64_t total)
{
    const Layout l{rec, forward};
    const std::int32_t n = rec.count();
    const std::int64_t newLength = lengthAfterReplacing(length, n, l.fromLength(), l.toLength());
    Mover mover(progress, done, total);
    const std::int32_t reached = sweep(l, text, 0, n, length, mover);
    const bool growing = l.toLength() > l.fromLength();
    const bool complete = growing ? reached == 0 : reached == n;
    if (complete && mover.finish())
        return true;
    // Back to the bytes before: the hits already swept go back the other way.
    Mover back(nullptr, 0, 0);
    const Layout r = l.reversed();
    if (!complete && growing)
        sweep(r, text, reached, n, newLength, back);
    else if (!complete)
        sweep(r, text, 0, reached, r.from(reached - 1) + r.fromLength(), back);
    else
        sweep(r, text, 0, n, newLength, back);
    return false;
}

void writeReplaceInPlace(const ReplaceRecord& rec, bool forward, std::uint8_t* text)
{
    const std::int32_t m = rec.findLength();
    for (std::int32_t i = 0; i < rec.count(); ++i)
        std::memcpy(text + rec.hit(i), forward ? rec.replacement() : rec.original(i), std::size_t(m));
}

} // namespace kx
