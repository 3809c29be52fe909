#pragma once
// Checksums and hashes of a run of bytes, made by zlib (CRC-32) and
// OpenSSL's libcrypto (the hashes). A job runs them on threads of its own so
// that a window can show its progress and stop it.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace kx {

struct Document;

enum class DigestKind { Crc32, Md5, Sha1, Sha256, Sha512 };

inline constexpr std::array<DigestKind, 5> kAllDigests = {DigestKind::Crc32, DigestKind::Md5, DigestKind::Sha1,
                                                          DigestKind::Sha256, DigestKind::Sha512};

// "CRC-32", "MD5", "SHA-1", "SHA-256", "SHA-512".
const char* digestName(DigestKind kind);

// What a run reports while it goes and what stops it: `done` counts the
// bytes every digest has taken, so a run is complete at size times the
// number of digests.
struct DigestProgress {
    std::atomic<bool> cancel{false};
    std::atomic<std::uint64_t> done{0};
};

// The digests of the bytes in lower-case hexadecimal, as sha256sum and its
// kin print them (CRC-32 as eight digits), in the order asked; each digest
// runs on a thread of its own. Nothing when the run was cancelled or the
// library failed.
std::optional<std::vector<std::string>> computeDigests(const std::uint8_t* data, std::size_t size,
                                                       std::span<const DigestKind> kinds,
                                                       DigestProgress* progress = nullptr);

// The bytes a checksum is made of: the selection [start, end), or the whole
// document when it is empty (or does not lie in the document).
std::span<const std::uint8_t> checksumRange(const Document& doc, std::int32_t start, std::int32_t end);

// A run on a thread of its own. The bytes must stay as they are until it is
// finished; its end cancels and waits for a run still going.
class DigestJob {
public:
    DigestJob(std::span<const std::uint8_t> bytes, std::vector<DigestKind> kinds);
    ~DigestJob();
    DigestJob(const DigestJob&) = delete;
    DigestJob& operator=(const DigestJob&) = delete;

    // 0 ... 1.
    double fraction() const;
    bool finished() const { return finished_.load(); }
    void cancel() { progress_.cancel = true; }
    // Waits for the end; the results then, nothing when cancelled or failed.
    const std::optional<std::vector<std::string>>& wait();
    const std::vector<DigestKind>& kinds() const { return kinds_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::vector<DigestKind> kinds_;
    DigestProgress progress_;
    std::optional<std::vector<std::string>> results_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

} // namespace kx
