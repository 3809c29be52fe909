/*
 * Computes CRC-32 and the OpenSSL hashes over one run of bytes, several kinds at a time.
 * computeDigests gives each kind its own part of a parallel run, and crc32Of splits its part
 * again. The workers share one DigestProgress: they add to its count after each step and look at
 * its cancel flag between steps. DigestJob puts the whole run on a background thread, which writes
 * the results before it raises the finished flag.
 */
#include "core/checksums.h"

#include "core/document.h"
#include "platform/parallel.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <system_error>

namespace kx {
namespace {

// Each step is small enough for a cancel to be seen at once and large
// enough for the libraries' fast paths.
constexpr std::size_t kStep = std::size_t(1) << 20;
// CRC-32 is split over cores in parts of at least this size and the parts
// joined with crc32_combine; the hashes cannot be split.
constexpr std::size_t kCrcPart = std::size_t(32) << 20;

// Without a progress object a run cannot be cancelled. Relaxed order is enough, as the flag guards
// no other data.
bool cancelled(const DigestProgress* p) { return p && p->cancel.load(std::memory_order_relaxed); }

void count(DigestProgress* p, std::size_t n)
{
    if (p)
        p->done.fetch_add(n, std::memory_order_relaxed);
}

// The high half of each byte comes first, so AF becomes "af".
std::string hexOf(const unsigned char* bytes, std::size_t n)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(2 * n, '0');
    for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0xF];
    }
    return out;
}

std::optional<std::string> crc32Of(const std::uint8_t* data, std::size_t size, DigestProgress* progress)
{
    const std::size_t parts = parallel::partsFor(size, kCrcPart);
    // Rounded up so that the parts cover everything: 10 bytes in 3 parts gives a part size of 4
    // and the ranges 0-4, 4-8 and 8-10. The max keeps the division defined when there are no
    // parts.
    const std::size_t partSize = (size + parts - 1) / std::max<std::size_t>(parts, 1);
    std::vector<uLong> crcs(parts, crc32_z(0, nullptr, 0));
    parallel::runParts(parts, [&](std::size_t i) {
        // The bounds are clamped because rounding up can push the last parts past the end. Each
        // part writes only its own entry of crcs, so no lock is needed.
        const std::size_t from = std::min(size, i * partSize), to = std::min(size, from + partSize);
        for (std::size_t at = from; at < to && !cancelled(progress); at += kStep) {
            const std::size_t n = std::min(kStep, to - at);
            crcs[i] = crc32_z(crcs[i], data + at, n);
            count(progress, n);
        }
    });
    // A cancelled part stops with a CRC of only some of its bytes, so nothing may be joined after
    // a cancel.
    if (cancelled(progress))
        return std::nullopt;
    uLong crc = crcs.empty() ? crc32_z(0, nullptr, 0) : crcs[0];
    for (std::size_t i = 1; i < parts; ++i) {
        const std::size_t from = std::min(size, i * partSize), to = std::min(size, from + partSize);
        // Joining needs the byte count of the right-hand part, so the bounds must be worked out
        // just as they were above, and the parts taken in order.
        crc = crc32_combine(crc, crcs[i], z_off_t(to - from));
    }
    char text[9];
    // uLong can be wider than 32 bits; the mask keeps the text to the eight digits that fit the
    // buffer.
    std::snprintf(text, sizeof text, "%08lx", crc & 0xFFFFFFFFul);
    return std::string(text);
}

// CRC-32 is no OpenSSL digest here and gives null, which hashOf turns into a failure.
const EVP_MD* mdOf(DigestKind kind)
{
    switch (kind) {
    case DigestKind::Md5: return EVP_md5();
    case DigestKind::Sha1: return EVP_sha1();
    case DigestKind::Sha256: return EVP_sha256();
    case DigestKind::Sha512: return EVP_sha512();
    case DigestKind::Crc32: break;
    }
    return nullptr;
}

std::optional<std::string> hashOf(DigestKind kind, const std::uint8_t* data, std::size_t size, DigestProgress* progress)
{
    const EVP_MD* md = mdOf(kind);
    // Owned from the start, so each early return below frees the context.
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!md || !ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1)
        return std::nullopt;
    // With no bytes the loop is skipped and the digest of empty input still comes out.
    for (std::size_t at = 0; at < size; at += kStep) {
        if (cancelled(progress))
            return std::nullopt;
        const std::size_t n = std::min(kStep, size - at);
        if (EVP_DigestUpdate(ctx.get(), data + at, n) != 1)
            return std::nullopt;
        count(progress, n);
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), out, &length) != 1)
        return std::nullopt;
    return hexOf(out, length);
}

} // namespace

const char* digestName(DigestKind kind)
{
    switch (kind) {
    case DigestKind::Crc32: return "CRC-32";
    case DigestKind::Md5: return "MD5";
    case DigestKind::Sha1: return "SHA-1";
    case DigestKind::Sha256: return "SHA-256";
    case DigestKind::Sha512: return "SHA-512";
    }
    return "";
}

std::optional<std::vector<std::string>> computeDigests(const std::uint8_t* data, std::size_t size,
                                                       std::span<const DigestKind> kinds, DigestProgress* progress)
{
    if (cancelled(progress))
        return std::nullopt;
    // Each digest fills the slot of its own index, so the results keep the order asked whichever
    // finishes first.
    std::vector<std::optional<std::string>> found(kinds.size());
    // One thread a digest: the run takes as long as the slowest one alone.
    parallel::runParts(kinds.size(), [&](std::size_t i) {
        found[i] =
            kinds[i] == DigestKind::Crc32 ? crc32Of(data, size, progress) : hashOf(kinds[i], data, size, progress);
    });
    if (cancelled(progress))
        return std::nullopt;
    std::vector<std::string> out;
    for (auto& f : found) {
        // One failed digest drops the whole set; a caller never gets a list shorter than the one
        // it asked for.
        if (!f)
            return std::nullopt;
        out.push_back(std::move(*f));
    }
    return out;
}

std::span<const std::uint8_t> checksumRange(const Document& doc, std::int32_t start, std::int32_t end)
{
    if (0 <= start && start < end && end <= doc.length)
        return {doc.bytes() + start, std::size_t(end - start)};
    return {doc.bytes(), std::size_t(std::max(doc.length, 0))};
}

DigestJob::DigestJob(std::span<const std::uint8_t> bytes, std::vector<DigestKind> kinds)
    : bytes_(bytes), kinds_(std::move(kinds))
{
    // The thread uses this object's members, so it is started in the body, once they are all
    // built. The flag is set last: whoever sees it set also sees the results complete.
    auto run = [this] {
        results_ = computeDigests(bytes_.data(), bytes_.size(), kinds_, &progress_);
        finished_ = true;
    };
    try {
        thread_ = std::thread(run);
    } catch (const std::system_error&) {
        run(); // no thread to be had: the caller waits for it
    }
}

DigestJob::~DigestJob()
{
    // The cancel has to come before the join, or closing would wait for every remaining byte to be
    // hashed.
    cancel();
    if (thread_.joinable())
        thread_.join();
}

double DigestJob::fraction() const
{
    // For an empty range the total is 0, so the fraction jumps from 0 to 1 when the run finishes.
    const double total = double(bytes_.size()) * double(kinds_.size());
    return total <= 0 ? (finished_ ? 1.0 : 0.0) : std::min(1.0, double(progress_.done.load()) / total);
}

const std::optional<std::vector<std::string>>& DigestJob::wait()
{
    // The join is what makes results_ ready to read. A second call, or a job that ran without a
    // thread, finds nothing to join and returns at once.
    if (thread_.joinable())
        thread_.join();
    return results_;
}

} // namespace kx
