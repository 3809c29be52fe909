// Digests of 1 GiB in memory against sha256sum reading the same bytes from a
// warm file: SHA-256 through libcrypto's hardware paths, and CRC-32 through
// zlib split over cores.

#include "bench_util.h"
#include "core/checksums.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

using namespace kx;

namespace {

std::vector<std::uint8_t> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

int main()
{
    const std::string path = bench::makeRandomFile("checksum.bin", std::uint64_t(1) << 30);
    const std::vector<std::uint8_t> bytes = readAll(path);
    bench::warm(path);
    const std::string peerCommand = "sha256sum " + bench::shellQuoted(path) + " >/dev/null";
    auto peer = [&] { return bench::timeCommand(peerCommand); };
    auto ours = [&](DigestKind kind) {
        return [&bytes, kind] {
            const DigestKind kinds[] = {kind};
            return bench::timeOnce([&] {
                if (!computeDigests(bytes.data(), bytes.size(), kinds))
                    std::fprintf(stderr, "the digest failed\n");
            });
        };
    };
    // Both sides are one core's work, and this machine's cores wander from
    // round to round: more rounds for a steady median.
    bench::figure("sha256-1GiB-vs-sha256sum", bench::interleaved(9, ours(DigestKind::Sha256), peer), "<=0.2");
    bench::figure("crc32-1GiB-vs-sha256sum", bench::interleaved(5, ours(DigestKind::Crc32), peer), "<=0.06");
    return 0;
}
