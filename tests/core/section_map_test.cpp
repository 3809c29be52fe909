#include "core/little_endian.h"
#include "core/section_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace kx {
namespace {

// A minimal PE32 image: MZ, the pointer at 0x3C, "PE\0\0", the section count
// at +6, the optional header magic at +24, the image base at +52 and the
// section headers from +248.
struct Image {
    std::vector<std::uint8_t> bytes;
    std::size_t pe = 0x80;

    explicit Image(int sections, std::size_t extra = 0, std::uint16_t magic = 0x10B)
    {
        bytes.assign(pe + 248 + 40 * std::size_t(std::min(sections, 256)) + extra, 0);
        bytes[0] = 'M';
        bytes[1] = 'Z';
        writeLe16(&bytes[0x3C], std::uint16_t(pe));
        bytes[pe] = 'P';
        bytes[pe + 1] = 'E';
        writeLe16(&bytes[pe + 6], std::uint16_t(sections));
        writeLe16(&bytes[pe + 24], magic);
        writeLe32(&bytes[pe + 52], 0x400000);
    }
    void section(int i, std::uint32_t va, std::uint32_t size, std::uint32_t raw)
    {
        std::uint8_t* h = &bytes[pe + 248 + 40 * std::size_t(i)];
        writeLe32(h + 12, va);
        writeLe32(h + 16, size);
        writeLe32(h + 20, raw);
    }
    SectionMap map() const { return buildSectionMap(bytes.data(), std::int32_t(bytes.size())); }
};

TEST(SectionMap, ReadsSectionsOfAPe32Image)
{
    Image img(2);
    img.section(0, 0x1000, 0x200, 0x400);
    img.section(1, 0x2000, 0x100, 0x600);
    SectionMap m = img.map();
    ASSERT_EQ(m.sectionCount, 2);
    EXPECT_EQ(m.entries[0].rawOffset, 0x400u);
    EXPECT_EQ(m.entries[0].memoryAddress, 0x401000u);
    EXPECT_EQ(m.entries[0].rawSize, 0x200u);
    EXPECT_EQ(m.offsetToAddress(0x410), 0x401010u);
    EXPECT_EQ(m.offsetToAddress(0x600), 0x402000u);
    EXPECT_EQ(m.offsetToAddress(0x5FF), 0x4011FFu);
    EXPECT_FALSE(m.offsetToAddress(0x3FF));
    EXPECT_FALSE(m.offsetToAddress(0x700));
    EXPECT_EQ(m.addressToOffset(0x402010), 0x610u);
    EXPECT_FALSE(m.addressToOffset(0x402100));
}

TEST(SectionMap, HasNoMapForFilesThatAreNotPe32)
{
    Image noPe(1);
    noPe.bytes[noPe.pe] = 'X';
    Image zero(0);
    Image pe32plus(1, 0, 0x20B);
    std::vector<std::uint8_t> plain(4096, 0);
    EXPECT_EQ(noPe.map().sectionCount, -1);
    EXPECT_EQ(zero.map().sectionCount, -1);
    EXPECT_EQ(pe32plus.map().sectionCount, -1);
    EXPECT_EQ(buildSectionMap(plain.data(), 4096).sectionCount, -1);
}

// Bytes placed at the very end of readable memory, followed by a page that
// cannot be touched: reading one byte past the file faults.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<std::uint8_t>& bytes)
    {
        page_ = std::size_t(::sysconf(_SC_PAGESIZE));
        void* m = ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = static_cast<std::uint8_t*>(m);
        ::mprotect(base_ + page_, page_, PROT_NONE);
        data_ = base_ + page_ - bytes.size();
        std::copy(bytes.begin(), bytes.end(), data_);
    }
    ~GuardedBytes() { ::munmap(base_, 2 * page_); }
    const std::uint8_t* data() const { return data_; }

private:
    std::size_t page_ = 0;
    std::uint8_t* base_ = nullptr;
    std::uint8_t* data_ = nullptr;
};

TEST(SectionMap, ExaminesOnlyFilesLongerThan61Bytes)
{
    // A 61-byte file ends before the pointer at 0x3C-0x3D: examining it would
    // read past its end and fault here.
    std::vector<std::uint8_t> b(61, 0);
    b[0] = 'M';
    b[1] = 'Z';
    GuardedBytes short61(b);
    EXPECT_EQ(buildSectionMap(short61.data(), 61).sectionCount, -1);

    // At 62 bytes the pointer is read; it points past the file, so no map.
    b.resize(62);
    writeLe16(&b[0x3C], 60);
    GuardedBytes long62(b);
    EXPECT_EQ(buildSectionMap(long62.data(), 62).sectionCount, -1);
}

TEST(SectionMap, HoldsAtMost256EntriesAndOnlyWhenTheyFit)
{
    Image many(300);
    many.section(255, 0x9000, 0x10, 0x10);
    SectionMap m = many.map();
    ASSERT_EQ(m.sectionCount, 256);
    EXPECT_EQ(m.entries[255].memoryAddress, 0x409000u);

    Image cut(300);
    cut.bytes.pop_back(); // one byte short of 256 headers
    EXPECT_EQ(cut.map().sectionCount, -1);
}

TEST(SectionMap, SkipsEmptySectionsAndLetsTheEarlierOverlapWin)
{
    Image img(3);
    img.section(0, 0x1000, 0, 0x400); // rawSize 0: never translated
    img.section(1, 0x5000, 0x200, 0x400);
    img.section(2, 0x8000, 0x200, 0x500); // overlaps entry 1 in the file
    SectionMap m = img.map();
    EXPECT_EQ(m.offsetToAddress(0x400), 0x405000u);
    EXPECT_EQ(m.offsetToAddress(0x550), 0x405150u);
    EXPECT_FALSE(m.addressToOffset(0x401000));
    EXPECT_EQ(m.addressToOffset(0x408000), 0x500u);
}

TEST(SectionMap, SectionEndsAreTheirWrappedSums)
{
    // A section's end is its start plus its size in 32 bits: one that runs to
    // 2^32 or past it ends low, and nothing at or above its start matches.
    struct Case {
        std::uint32_t start, size, value;
        std::optional<std::uint32_t> result;
    };
    const Case offsets[] = {
        {0xFFFFFF00, 0x080, 0xFFFFFF10, 0x401010},
        {0xFFFFFF00, 0x100, 0xFFFFFF10, std::nullopt},
        {0xFFFFFF00, 0x200, 0xFFFFFF10, std::nullopt},
        {0xFFFFFF00, 0x200, 0x00000010, std::nullopt},
    };
    for (const Case& c : offsets) {
        Image img(1);
        img.section(0, 0x1000, c.size, c.start);
        EXPECT_EQ(img.map().offsetToAddress(c.value), c.result) << std::hex << c.start << " + " << c.size;
    }
    // Image base 0x400000 plus 0xFFBFFF00 puts the section at 0xFFFFFF00.
    const Case addresses[] = {
        {0xFFFFFF00, 0x080, 0xFFFFFF10, 0x410},
        {0xFFFFFF00, 0x100, 0xFFFFFF10, std::nullopt},
        {0xFFFFFF00, 0x200, 0xFFFFFF10, std::nullopt},
        {0xFFFFFF00, 0x200, 0x00000010, std::nullopt},
    };
    for (const Case& c : addresses) {
        Image img(1);
        img.section(0, c.start - 0x400000, c.size, 0x400);
        EXPECT_EQ(img.map().addressToOffset(c.value), c.result) << std::hex << c.start << " + " << c.size;
    }
}

} // namespace
} // namespace kx
