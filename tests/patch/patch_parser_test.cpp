/*
 * Checks the patch text format from both sides: a PatchParser turns text into targets and entries,
 * and the formatting functions are held to exact output. Apart from the sticky error test, parsing
 * goes through parseAll, which calls begin, feed and end in that order and then copies the result.
 * A target owns a run of the shared entry list, given by first and count. The last test joins both
 * sides by parsing what the formatters wrote.
 */
#include "patch/patch_format.h"
#include "patch/patch_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx {
namespace {

// With blockSize 0 the text is fed in one call, otherwise in blocks of that many bytes. The result
// is copied out even after an error, so the returned code has to be checked before it is used.
PatchError parseAll(std::string_view text, PatchSet* out = nullptr, std::size_t blockSize = 0)
{
    PatchParser p;
    p.begin();
    PatchError fed = PatchError::None;
    if (blockSize == 0) {
        fed = p.feed(text);
    } else {
        // Keeping only the last answer is enough, because an error once met is returned by later
        // feeds too.
        for (std::size_t i = 0; i < text.size(); i += blockSize)
            fed = p.feed(text.substr(i, blockSize));
    }
    PatchError e = p.end();
    // An error met while feeding is the one the end reports.
    if (fed != PatchError::None) {
        EXPECT_EQ(e, fed);
    }
    if (out)
        *out = p.result();
    return e;
}

struct LineCase {
    const char* line;
    PatchError error;
    PatchEntry entry; // when accepted
};

TEST(PatchParser, EntryLinesAreAcceptedOrRefusedByTheGrammar)
{
    // The colon is optional but must touch the address, a tab is no blank, and a comment may start
    // only after both byte values. Size goes by value, not by digits: 0000FF fits in a byte, 100
    // is 256 and does not, and address 100000000 is one past 0xFFFFFFFF. F0000000 is refused
    // because a leading F is read as the start of FILENAME, so such addresses need a 0 in front.
    const LineCase cases[] = {
        {"00000010: 00 01", PatchError::None, {0x10, 0x00, 0x01}},
        {"00000010:00 01", PatchError::None, {0x10, 0x00, 0x01}},
        {"00000010 00 01", PatchError::None, {0x10, 0x00, 0x01}},
        {"  10: 0 1", PatchError::None, {0x10, 0x00, 0x01}},
        {"0000000010: 0000FF 01", PatchError::None, {0x10, 0xFF, 0x01}},
        {"00000010: 00 01 * moved", PatchError::None, {0x10, 0x00, 0x01}},
        {"00000010: 00 01*", PatchError::None, {0x10, 0x00, 0x01}},
        {"0F0000000: 00 01", PatchError::None, {0xF0000000, 0x00, 0x01}},
        {"0FFFFFFFF: ab Cd", PatchError::None, {0xFFFFFFFF, 0xAB, 0xCD}},
        {"00000010 :  00 01", PatchError::Format, {}},
        {"00000010: 00 * note", PatchError::Format, {}},
        {"00000010: 00 01 02", PatchError::Format, {}},
        {"00000010: 00", PatchError::Format, {}},
        {"00000010:", PatchError::Format, {}},
        {"F0000000: 00 01", PatchError::Format, {}},
        {"00000010:\t00 01", PatchError::Format, {}},
        {"00000010: 00 01\t", PatchError::Format, {}},
        {"0000001G: 00 01", PatchError::Format, {}},
        {"100000000: 00 01", PatchError::AddressTooLarge, {}},
        {"00000010: 100 01", PatchError::BeforeTooLarge, {}},
        {"00000010: 00 0100", PatchError::AfterTooLarge, {}},
    };
    for (const auto& c : cases) {
        PatchSet set;
        // The FILENAME line comes first so that a good entry line is not refused with NoTarget.
        std::string text = std::string("FILENAME a.bin\r\n") + c.line + "\r\n";
        ASSERT_EQ(parseAll(text, &set), c.error) << c.line;
        if (c.error == PatchError::None) {
            ASSERT_EQ(set.entries.size(), 1u) << c.line;
            EXPECT_EQ(set.entries[0].address, c.entry.address) << c.line;
            EXPECT_EQ(set.entries[0].before, c.entry.before) << c.line;
            EXPECT_EQ(set.entries[0].after, c.entry.after) << c.line;
        }
    }
}

TEST(PatchParser, TargetLinesNameTheirFileAsWritten)
{
    // The first letter of the keyword may be in either case, but filename in small letters is
    // refused. Blanks before the name are dropped and may be absent, while trailing blanks, tabs
    // and asterisks belong to the name.
    struct Case {
        const char* line;
        PatchError error;
        const char* name;
    } cases[] = {
        {"FILENAME a.bin", PatchError::None, "a.bin"},  {"fILENAME a.bin", PatchError::None, "a.bin"},
        {"  FILENAMEa.bin", PatchError::None, "a.bin"}, {"FILENAME   a b.bin  ", PatchError::None, "a b.bin  "},
        {"FILENAME x\t*y", PatchError::None, "x\t*y"},  {"filename a.bin", PatchError::Format, ""},
        {"FILENAME", PatchError::Format, ""},           {"FILENAME    ", PatchError::Format, ""},
        {"FILENAMX a.bin", PatchError::Format, ""},
    };
    for (const auto& c : cases) {
        PatchSet set;
        // The entry keeps a text with an accepted name from ending in NoEntry.
        std::string text = std::string(c.line) + "\n0: 00 01\n";
        ASSERT_EQ(parseAll(text, &set), c.error) << c.line;
        if (c.error == PatchError::None) {
            ASSERT_EQ(set.targets.size(), 1u);
            EXPECT_EQ(set.targets[0].name, c.name);
        }
    }
}

TEST(PatchParser, NameLengthIsLimitedTo259Bytes)
{
    // The limit counts the name alone, without the keyword and the blank after it.
    EXPECT_EQ(parseAll("FILENAME " + std::string(259, 'n') + "\n0 0 1"), PatchError::None);
    EXPECT_EQ(parseAll("FILENAME " + std::string(260, 'n') + "\n0 0 1"), PatchError::NameTooLong);
}

TEST(PatchParser, WholeTextErrorsNeedATargetBeforeEntriesAndAtLeastOneEntry)
{
    EXPECT_EQ(parseAll("00000010: 00 01\r\nFILENAME a\r\n00000011: 00 01\r\n"), PatchError::NoTarget);
    EXPECT_EQ(parseAll(""), PatchError::NoTarget);
    EXPECT_EQ(parseAll("* only a comment\r\n   \r\n"), PatchError::NoTarget);
    // Targets are named here, so the missing entries are reported; the texts above that lack both
    // give NoTarget.
    EXPECT_EQ(parseAll("*== TARGET_FILE\r\nFILENAME a\r\n* FileSize: 3 bytes\r\nFILENAME b\r\n"), PatchError::NoEntry);
}

TEST(PatchParser, FilenameWithoutEntriesGivesItsPlaceToTheNext)
{
    PatchSet set;
    // No entry has come when b arrives, so b takes the place of a. Entries 1 and 2 give b first 0
    // and count 2, and entry 3 gives c first 2 and count 1. For d, first is 3, the size of the
    // entry list, so it is no valid index while count is 0.
    ASSERT_EQ(parseAll("FILENAME a\nFILENAME b\n1 00 01\n2 00 02\nFILENAME c\n3 03 04\nFILENAME d\n", &set),
              PatchError::None);
    ASSERT_EQ(set.targets.size(), 3u);
    EXPECT_EQ(set.targets[0].name, "b");
    EXPECT_EQ(set.targets[0].first, 0u);
    EXPECT_EQ(set.targets[0].count, 2u);
    EXPECT_EQ(set.targets[1].name, "c");
    EXPECT_EQ(set.targets[1].first, 2u);
    EXPECT_EQ(set.targets[1].count, 1u);
    // The last FILENAME stays as a target with no entries.
    EXPECT_EQ(set.targets[2].name, "d");
    EXPECT_EQ(set.targets[2].first, 3u);
    EXPECT_EQ(set.targets[2].count, 0u);
}

TEST(PatchParser, LineEndsAreCrLfOrNulAndTheLastLineNeedsNone)
{
    PatchSet set;
    // The literal is broken after a NUL that a digit follows, since \01 in one piece would be a
    // single octal escape. The length is passed on because the text holds NULs, and the minus one
    // drops the literal's own terminator.
    static const char raw[] =
        "FILENAME a\0"
        "1 00 01\r2 00 02\n\0\0"
        "3 00 03";
    const std::string text(raw, sizeof raw - 1);
    ASSERT_EQ(parseAll(text, &set), PatchError::None);
    ASSERT_EQ(set.entries.size(), 3u);
    EXPECT_EQ(set.entries[2].address, 3u);
    EXPECT_EQ(set.entries[2].after, 3u);
}

TEST(PatchParser, ResultDoesNotDependOnHowTheTextIsSplitIntoBlocks)
{
    const std::string text =
        "* c\r\nFILENAME dir\\a b.bin \r\n0000A1F0: 3C 41 * x\r\n  0FFFFFFFF 0 ff\r\n"
        "FILENAME z\r\n12:34 56";
    PatchSet whole;
    ASSERT_EQ(parseAll(text, &whole), PatchError::None);
    // A block of 1 cuts at every position, also between CR and LF and inside names and numbers.
    for (std::size_t block : {1u, 2u, 3u, 7u, 16u}) {
        PatchSet split;
        ASSERT_EQ(parseAll(text, &split, block), PatchError::None) << block;
        ASSERT_EQ(split.entries.size(), whole.entries.size());
        ASSERT_EQ(split.targets.size(), 2u);
        EXPECT_EQ(split.targets[0].name, "dir\\a b.bin ");
        EXPECT_EQ(split.targets[1].name, "z");
        for (std::size_t i = 0; i < whole.entries.size(); ++i)
            EXPECT_EQ(split.entries[i].address, whole.entries[i].address);
    }
}

TEST(PatchParser, FirstErrorSticksAndLaterBlocksAreIgnored)
{
    PatchParser p;
    p.begin();
    EXPECT_EQ(p.feed("FILENAME a\nxyz\n"), PatchError::Format);
    EXPECT_EQ(p.feed("0 0 1\n"), PatchError::Format);
    EXPECT_EQ(p.end(), PatchError::Format);
}

TEST(PatchParser, ErrorMessagesNameThePatchFieldWhereTheyBeginWithIt)
{
    EXPECT_EQ(patchErrorMessage(PatchError::NoTarget, "/p/a.pat"),
              "/p/a.pat\r\nパッチ対象のファイル名が指定されていません。");
    EXPECT_EQ(patchErrorMessage(PatchError::NoEntry, "x"),
              "x\r\nパッチファイル内に有効なパッチ文が存在しませんでした。");
    EXPECT_EQ(patchErrorMessage(PatchError::Format, "x"),
              "有効なパッチファイルの書式ではありません。\r\n確認してください。");
}

TEST(PatchFormat, HeaderAndLinesAreWrittenExactly)
{
    LocalTime t{2000, 3, 7, 9, 5, 0};
    EXPECT_EQ(formatPatchHeader("app.exe", 4096, t),
              "*== TARGET_FILE ================\r\nFILENAME app.exe\r\n* FileSize: 4096 bytes\r\n"
              "* LastMod.: 2000/03/07 09:05:00\r\n*===============================\r\n");
    // The size must be printed as unsigned: as a signed 32-bit value it would come out as -2.
    EXPECT_NE(formatPatchHeader("big", 0xFFFFFFFEu, t).find("* FileSize: 4294967294 bytes\r\n"), std::string::npos);
    char line[kMaxPatchLineLength];
    // The string takes its length from what formatPatchLine returns, so the buffer needs no
    // terminator.
    EXPECT_EQ(std::string(line, formatPatchLine(line, 0x0000A1F0, 0x3C, 0x41)), "0000A1F0: 3C 41\r\n");
    EXPECT_EQ(std::string(line, formatPatchLine(line, 0xEFFFFFFF, 0x00, 0xFF)), "EFFFFFFF: 00 FF\r\n");
    // From 0xF0000000 a leading zero keeps the line from reading as FILENAME.
    EXPECT_EQ(std::string(line, formatPatchLine(line, 0xFFFFFFFF, 0x00, 0xFF)), "0FFFFFFFF: 00 FF\r\n");
}

TEST(PatchFormat, WrittenTextReadsBack)
{
    std::string text = formatPatchHeader("app.exe", 32, LocalTime{});
    // The two high addresses are written with a leading zero and must still read back as the same
    // numbers.
    const PatchEntry written[] = {{0x10, 0x00, 0x01}, {0xF0000000, 0xFE, 0x00}, {0xFFFFFFFF, 0x7F, 0x80}};
    for (const auto& e : written) {
        char line[kMaxPatchLineLength];
        text.append(line, formatPatchLine(line, e.address, e.before, e.after));
    }
    PatchSet set;
    ASSERT_EQ(parseAll(text, &set), PatchError::None);
    ASSERT_EQ(set.targets.size(), 1u);
    EXPECT_EQ(set.targets[0].name, "app.exe");
    ASSERT_EQ(set.entries.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(set.entries[i].address, written[i].address);
        EXPECT_EQ(set.entries[i].before, written[i].before);
        EXPECT_EQ(set.entries[i].after, written[i].after);
    }
}

} // namespace
} // namespace kx
