#include "core/replace_all.h"

#include "core/little_endian.h"

#include <algorithm>
#include <cstring>

namespace kx {
namespace {

// Writes into `out` in order, asking the progress every chunk.
class Sweep {
public:
    Sweep(std::uint8_t* out, ReplaceProgress* progress, std::int64_t done, std::int64_t total)
        : out_(out), progress_(progress), done_(done), total_(total)
    {
    }

    bool copy(const std::uint8_t* from, std::int64_t n)
    {
        while (n > 0) {
            const std::int64_t step = progress_ ? std::min(n, nextCheck_ - written_) : n;
            std::memcpy(out_ + written_, from, std::size_t(step));
            written_ += step;
            from += step;
            n -= step;
            if (progress_ && written_ >= nextCheck_) {
                nextCheck_ += kReplaceChunk;
                if (!progress_->proceed(done_ + written_, total_))
                    return false;
            }
        }
        return true;
    }
    bool finish() { return !progress_ || progress_->proceed(done_ + written_, total_); }

private:
    std::uint8_t* out_;
    ReplaceProgress* progress_;
    std::int64_t done_, total_;
    std::int64_t written_ = 0;
    std::int64_t nextCheck_ = kReplaceChunk;
};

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

std::vector<std::uint8_t> makeReplaceRecord(const std::uint8_t* text, const std::vector<std::int32_t>& hits,
                                            std::int32_t findLength, const std::vector<std::uint8_t>& replacement)
{
    const auto r = std::int32_t(replacement.size());
    std::vector<std::uint8_t> out(std::size_t(replaceRecordSize(std::int64_t(hits.size()), findLength, r)));
    std::uint8_t* p = out.data();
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
    return out;
}

bool sweepReplace(const ReplaceRecord& rec, bool forward, const std::uint8_t* source, std::int64_t sourceLength,
                  std::uint8_t* out, ReplaceProgress* progress, std::int64_t done, std::int64_t total)
{
    const std::int32_t m = rec.findLength(), r = rec.replaceLength();
    // In the source a hit is m bytes long going forward and r going back,
    // where hit i stands i * (r - m) bytes from its offset before.
    const std::int64_t sourceHit = forward ? m : r;
    const std::int64_t shift = forward ? 0 : std::int64_t(r) - m;
    Sweep sweep(out, progress, done, total);
    std::int64_t from = 0;
    for (std::int32_t i = 0; i < rec.count(); ++i) {
        const std::int64_t at = rec.hit(i) + i * shift;
        if (!sweep.copy(source + from, at - from))
            return false;
        if (!sweep.copy(forward ? rec.replacement() : rec.original(i), forward ? r : m))
            return false;
        from = at + sourceHit;
    }
    return sweep.copy(source + from, sourceLength - from) && sweep.finish();
}

void writeReplaceInPlace(const ReplaceRecord& rec, bool forward, std::uint8_t* text)
{
    const std::int32_t m = rec.findLength();
    for (std::int32_t i = 0; i < rec.count(); ++i)
        std::memcpy(text + rec.hit(i), forward ? rec.replacement() : rec.original(i), std::size_t(m));
}

} // namespace kx
