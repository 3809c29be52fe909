// The digests are what the system's own tools give for the same bytes:
// sha256sum and its kin for the hashes, and gzip's trailer (its own CRC-32)
// for the checksum.

#include "core/checksums.h"

#include "core/document.h"
#include "fakes/document_bytes.h"
#include "fakes/temp_dir.h"
#include "fakes/xorshift.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The first word a command prints.
std::string firstWordOf(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
    }
    const std::size_t from = out.find_first_not_of(" \t\n");
    if (from == std::string::npos)
        return {};
    return out.substr(from, out.find_first_of(" \t\n", from) - from);
}

// What the tools say of the file, in the order of kAllDigests.
std::vector<std::string> toolDigests(const std::string& path)
{
    const std::string q = "'" + path + "'";
    return {
        firstWordOf("gzip -c " + q + " | tail -c 8 | od -An -tx4 -N4"),
        firstWordOf("md5sum " + q),
        firstWordOf("sha1sum " + q),
        firstWordOf("sha256sum " + q),
        firstWordOf("sha512sum " + q),
    };
}

Bytes pseudoRandom(std::size_t size)
{
    Bytes v(size);
    test::Xorshift next(0x9E3779B97F4A7C15ull);
    for (std::uint8_t& b : v)
        b = std::uint8_t(next() >> 24);
    return v;
}

// Zeros that take no memory: untouched private anonymous pages all read as
// the one zero page. A run over a gibibyte of them lasts far longer than
// the moment a cancel takes.
class ZeroPages {
public:
    explicit ZeroPages(std::size_t size)
        : size_(size), data_(::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0))
    {
    }
    ~ZeroPages()
    {
        if (data_ != MAP_FAILED)
            ::munmap(data_, size_);
    }
    ZeroPages(const ZeroPages&) = delete;
    ZeroPages& operator=(const ZeroPages&) = delete;
    bool mapped() const { return data_ != MAP_FAILED; }
    std::span<const std::uint8_t> bytes() const { return {static_cast<const std::uint8_t*>(data_), size_}; }

private:
    std::size_t size_;
    void* data_;
};

TEST(Checksums, EqualWhatTheSystemToolsGive)
{
    struct Case {
        const char* name;
        Bytes document;
        std::int32_t start, end; // the selection; empty: the whole document
        std::size_t from, size;  // the bytes the tools are given
    };
    const Bytes some = pseudoRandom(5000);
    const std::size_t big = std::size_t(100) << 20;
    const Case cases[] = {
        {"the empty document", {}, 0, 0, 0, 0},
        {"a selection", some, 1234, 4321, 1234, 4321 - 1234},
        {"the whole document when nothing is selected", some, 77, 77, 0, some.size()},
        {"100 MiB", pseudoRandom(big), 0, 0, 0, big},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        const Document doc = test::documentOf(c.document);
        const std::span<const std::uint8_t> range = checksumRange(doc, c.start, c.end);
        ASSERT_EQ(range.size(), c.size) << c.name;
        const std::string path = dir.write("bytes", std::string(c.document.begin() + std::ptrdiff_t(c.from),
                                                                c.document.begin() + std::ptrdiff_t(c.from + c.size)));
        const auto got = computeDigests(range.data(), range.size(), kAllDigests);
        ASSERT_TRUE(got) << c.name;
        const std::vector<std::string> want = toolDigests(path);
        for (std::size_t i = 0; i < kAllDigests.size(); ++i) {
            ASSERT_FALSE(want[i].empty()) << digestName(kAllDigests[i]);
            EXPECT_EQ((*got)[i], want[i]) << c.name << ", " << digestName(kAllDigests[i]);
        }
    }
}

TEST(Checksums, KnownValuesAndTheOrderAsked)
{
    const std::string text = "123456789";
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const DigestKind kinds[] = {DigestKind::Sha1, DigestKind::Crc32};
    const auto got = computeDigests(p, text.size(), kinds);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (std::vector<std::string>{"f7c3bc1d808e04732adf679965ccc34ca7ae3441", "cbf43926"}));
}

TEST(Checksums, ACancelledRunGivesNoResultAndAFinishedOneCountsEveryByte)
{
    const Bytes data = pseudoRandom(3u << 20);
    DigestProgress stopped;
    stopped.cancel = true;
    EXPECT_FALSE(computeDigests(data.data(), data.size(), kAllDigests, &stopped));

    DigestProgress full;
    ASSERT_TRUE(computeDigests(data.data(), data.size(), kAllDigests, &full));
    EXPECT_EQ(full.done.load(), data.size() * kAllDigests.size());

    DigestJob job(data, {DigestKind::Sha256, DigestKind::Md5});
    const auto& results = job.wait();
    EXPECT_TRUE(job.finished());
    EXPECT_DOUBLE_EQ(job.fraction(), 1.0);
    ASSERT_TRUE(results);
    EXPECT_EQ((*results)[1], (*computeDigests(data.data(), data.size(), std::vector{DigestKind::Md5}))[0]);

    const ZeroPages zeros(std::size_t(1) << 30);
    ASSERT_TRUE(zeros.mapped());
    DigestJob cancelled(zeros.bytes(), {DigestKind::Sha512});
    cancelled.cancel();
    EXPECT_FALSE(cancelled.wait()); // no results
    EXPECT_TRUE(cancelled.finished());
    EXPECT_LT(cancelled.fraction(), 1.0);
}

} // namespace
} // namespace kx
