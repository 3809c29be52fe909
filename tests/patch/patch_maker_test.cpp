/*
 * Runs makePatch against files in a temporary folder, with a scripted host standing in for the
 * user interface, and checks the outcome, the patch text and what the host recorded. A test writes
 * its input files, sets any answers or pump hook on the host, calls makePatch once per host, then
 * reads the patch back as raw text or through PatchParser. The runs expected here go from checks
 * on names and sizes, through a possible question, to a compare loop that pumps the host once per
 * 2,048-byte block and ends by resetting the title. A host's messages, titles and counters pile up
 * over its life, so the tests that loop over cases build a new host for each run.
 */
#include "fakes/scripted_patch_host.h"
#include "fakes/temp_dir.h"
#include "patch/patch_format.h"
#include "patch/patch_maker.h"
#include "patch/patch_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {
namespace {

using test::ScriptedPatchHost;
using test::TempDir;

// The test framework builds a new fixture for each test, so files and host records do not carry
// over from one test to the next.
class PatchMaker : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPatchHost host;

    // Only fills in paths; it creates no file. A test must write old.bin and new.bin itself, or
    // leave one out to get the missing-file message.
    MakeRequest request(MakeMode mode = MakeMode::Create)
    {
        MakeRequest r;
        r.mode = mode;
        r.beforePath = dir.file("old.bin");
        r.after.path = dir.file("new.bin");
        r.patchPath = dir.file("fix.pat");
        return r;
    }
    // Reads a written patch back with the reader.
    PatchSet readBack()
    {
        PatchParser p;
        p.begin();
        // The whole patch is fed in one piece, and end() must follow before the result is taken.
        // These are EXPECT checks, so a parse error marks the test failed but still returns
        // whatever was parsed.
        EXPECT_EQ(p.feed(dir.read("fix.pat")), PatchError::None);
        EXPECT_EQ(p.end(), PatchError::None);
        return p.result();
    }
    // Counts line feeds, so a CRLF line counts once and a last line without its line feed is not
    // counted. The header alone gives 5, which the other tests add to their number of difference
    // lines.
    static std::size_t lineCount(const std::string& text)
    {
        return std::size_t(std::count(text.begin(), text.end(), '\n'));
    }
};

TEST_F(PatchMaker, IdenticalFilesGiveTheHeaderOnlyAndCountZero)
{
    const std::string bytes(5000, 'x');
    dir.write("old.bin", bytes);
    dir.write("new.bin", bytes);
    EXPECT_EQ(makePatch(host, request()), PatchOutcome::Completed);
    const std::string patch = dir.read("fix.pat");
    // rfind with position 0 can only match at the very start, so this is a "starts with" check.
    EXPECT_EQ(patch.rfind("*== TARGET_FILE ================\r\nFILENAME old.bin\r\n* FileSize: 5000 bytes\r\n", 0), 0u);
    EXPECT_EQ(lineCount(patch), 5u);
    // Create mode sends the same text to the preview as to the file, as long as it stays under the
    // preview's line limit.
    EXPECT_EQ(host.preview, patch);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "パッチファイル作成が完了しました。\r\n\r\n" + dir.file("fix.pat") + "\r\nパッチ数: 0");
    EXPECT_EQ(host.messages[0].style & kIconMask, unsigned(MbIconInformation));
    // Entering and leaving the busy form must pair up, and the busy flag must be down again once
    // the run is over.
    EXPECT_EQ(host.busyFormEntered, 1);
    EXPECT_EQ(host.busyFormLeft, 1);
    EXPECT_FALSE(host.busy);
    EXPECT_EQ(host.pumps, 3); // one per 2,048-byte block
    EXPECT_EQ(host.titles.back(), "パッチファイル作成");
}

// With zero bytes the loop still makes one pass, so there is one pump and one 0% title, and
// working out the percentage must cope with a total of 0.
TEST_F(PatchMaker, EmptyFilesRunOneBlockAndShowZeroPercentOnce)
{
    dir.write("old.bin", "");
    dir.write("new.bin", "");
    EXPECT_EQ(makePatch(host, request(MakeMode::Preview)), PatchOutcome::Completed);
    EXPECT_EQ(host.pumps, 1);
    EXPECT_EQ(host.titles,
              (std::vector<std::string>{"パッチファイル作成 - プレビュー中(0%終了)", "パッチファイル作成"}));
    EXPECT_EQ(
        host.texts(),
        std::vector<std::string>{
            "プレビューが完了しました。\r\n(プレビューウィンドウに表示されるパッチは1500個までです。)\r\n\r\nパッチ数: 0"});
    EXPECT_FALSE(dir.read("fix.pat").size()); // preview writes nothing
}

TEST_F(PatchMaker, LongerAfterFileListsEveryExtraByteWithBeforeZero)
{
    // The copy is taken before byte 2047 is changed, so at that address the before file holds 22
    // and the after file 11. It is the last byte of the first block.
    std::string before(3000, '\x11'), after = before;
    before[2047] = '\x22';
    // The explicit length of 10 is needed because the literal holds zero bytes, and a plain C
    // string would end at the first one.
    after += std::string("\x00\x01\x00\x00\x05\x00\x00\x00\x00\x09", 10);
    dir.write("old.bin", before);
    dir.write("new.bin", after);
    host.answers = {Answer::Ok};
    EXPECT_EQ(makePatch(host, request()), PatchOutcome::Completed);
    EXPECT_EQ(host.messages[0].text,
              "パッチ前のファイルサイズとパッチ後のファイルサイズが違いますが、\r\nこのまま続けますか？");
    EXPECT_EQ(host.messages[0].style, unsigned(MbOkCancel | MbIconQuestion));
    PatchSet set = readBack();
    // One changed byte plus ten extra ones. Extra bytes that are 00 are listed as well, although
    // they equal the 00 given as their before value; dropping them would lose the length of the
    // after file.
    ASSERT_EQ(set.entries.size(), 11u);
    EXPECT_EQ(set.entries[0].address, 2047u);
    EXPECT_EQ(set.entries[0].before, 0x22);
    EXPECT_EQ(set.entries[0].after, 0x11);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(set.entries[1 + i].address, 3000u + i);
        EXPECT_EQ(set.entries[1 + i].before, 0);
        EXPECT_EQ(set.entries[1 + i].after, std::uint8_t(after[3000 + i]));
    }
    EXPECT_NE(host.messages.back().text.find("パッチ数: 11"), std::string::npos);
}

// A patch line can change or add a byte but has no way to remove one, so a shorter after file ends
// the run with no question asked and the busy form never entered.
TEST_F(PatchMaker, ShorterAfterFileIsRefusedBeforeAnythingIsCreated)
{
    dir.write("old.bin", "abcd");
    dir.write("new.bin", "abc");
    EXPECT_EQ(makePatch(host, request()), PatchOutcome::Failed);
    EXPECT_EQ(
        host.texts(),
        std::vector<std::string>{
            "パッチ後のファイルサイズがパッチ前のファイルサイズより小さいので\r\nパッチファイルを作成できません。"});
    EXPECT_FALSE(::access(dir.file("fix.pat").c_str(), F_OK) == 0);
    EXPECT_EQ(host.busyFormEntered, 0);
}

// Declined is the outcome for a "no" to the question, apart from Failed and Cancelled. The patch
// file must not be opened for writing before the answer, or the old contents would already be
// gone.
TEST_F(PatchMaker, CancelAtTheSizeQuestionLeavesAnExistingPatchAlone)
{
    dir.write("old.bin", "abc");
    dir.write("new.bin", "abcd");
    dir.write("fix.pat", "keep me");
    host.answers = {Answer::Cancel};
    EXPECT_EQ(makePatch(host, request()), PatchOutcome::Declined);
    EXPECT_EQ(dir.read("fix.pat"), "keep me");
    EXPECT_EQ(host.messages.size(), 1u);
}

// The before file's name becomes the FILENAME line: one that would not read
// back as itself is refused before a question or a patch file.
TEST_F(PatchMaker, BeforeNamesTheFormatCannotCarryAreRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char* name;
        bool carried;
    } cases[] = {
        {"data\n00000003: 44 58", false}, {"cr\rname", false},  {"esc\x1b[2J.bin", false}, {"tab\t.bin", false},
        {"c1\xc2\x9b.bin", false},        {" lead.bin", false}, {"trail .bin", true},      {"名前 2.bin", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Preview is held to the same name rule as Create, although it writes no file.
        for (MakeMode mode : {MakeMode::Create, MakeMode::Preview}) {
            ScriptedPatchHost h;
            MakeRequest r = request(mode);
            r.beforePath = dir.write(c.name, "abc");
            dir.write("new.bin", "abcd"); // sizes differ: a question would be asked
            // Written again for each run, because a Create run with a name that can be carried
            // replaces it.
            dir.write("fix.pat", "keep me");
            const PatchOutcome o = makePatch(h, r);
            if (c.carried) {
                EXPECT_EQ(o, PatchOutcome::Completed);
                EXPECT_NE(h.preview.find(std::string("\r\nFILENAME ") + c.name + "\r\n"), std::string::npos);
                continue;
            }
            EXPECT_EQ(o, PatchOutcome::Failed);
            // Comparing the full list of texts also proves the order: had the size question come
            // first, there would be two entries.
            EXPECT_EQ(
                h.texts(),
                std::vector<std::string>{
                    r.beforePath +
                    "\r\nこのファイル名はパッチファイルに書けません(改行などの制御文字か、先頭の空白を含んでいます)。"
                    "\r\nファイル名を変更してください。"});
            EXPECT_EQ(h.messages[0].style, unsigned(MbOk | MbIconWarning));
            EXPECT_EQ(dir.read("fix.pat"), "keep me");
            EXPECT_TRUE(h.preview.empty());
            EXPECT_EQ(h.busyFormEntered, 0);
        }
    }
}

// Names are compared without regard to case, and the patch path counts only in Create mode. The
// duplicate message must also come before any check that the files exist, since on a
// case-sensitive file system OLD.BIN is not there.
TEST_F(PatchMaker, DuplicateNamesAreRefusedByMode)
{
    dir.write("old.bin", "a");
    dir.write("new.bin", "b");
    struct Case {
        MakeMode mode;
        bool document;
        const char* before;
        const char* after;
        const char* patch;
        bool refused;
    } cases[] = {
        {MakeMode::Create, false, "old.bin", "OLD.BIN", "fix.pat", true},
        {MakeMode::Create, false, "old.bin", "new.bin", "NEW.bin", true},
        {MakeMode::Create, false, "old.bin", "new.bin", "Old.bin", true},
        {MakeMode::Preview, false, "old.bin", "new.bin", "Old.bin", false},
        {MakeMode::Create, true, "old.bin", "old.bin", "fix.pat", false},   // the after path is not looked at
        {MakeMode::Create, false, "old.bin", "new.bin", "./old.bin", true}, // same file, other spelling
    };
    const std::uint8_t doc[] = {'c'};
    for (const auto& c : cases) {
        ScriptedPatchHost h;
        MakeRequest r;
        r.mode = c.mode;
        r.beforePath = dir.file(c.before);
        r.after.path = dir.file(c.after);
        r.after.fromDocument = c.document;
        r.after.bytes = doc;
        r.after.length = 1;
        // Joined by hand so that "./old.bin" reaches makePatch with its dot still in the path.
        r.patchPath = dir.path() + "/" + c.patch;
        PatchOutcome o = makePatch(h, r);
        EXPECT_EQ(o == PatchOutcome::Failed, c.refused) << c.before << " " << c.after << " " << c.patch;
        if (c.refused) {
            EXPECT_EQ(h.texts(), std::vector<std::string>{"ファイル名が重複しています。\r\n変更してください。"});
        }
        // Holds for refused and accepted cases alike: the before file is never overwritten by the
        // patch.
        EXPECT_EQ(dir.read("old.bin"), "a");
    }
}

TEST_F(PatchMaker, DocumentBytesAreTheAfterContent)
{
    dir.write("old.bin", "abcdef");
    const std::uint8_t doc[] = {'a', 'X', 'c', 'd', 'e', 'Y'};
    MakeRequest r = request();
    r.after.fromDocument = true;
    // The path is empty, so the run can only succeed if the document's bytes are used and no after
    // file is opened.
    r.after.path.clear();
    r.after.bytes = doc;
    r.after.length = sizeof doc;
    EXPECT_EQ(makePatch(host, r), PatchOutcome::Completed);
    const std::string patch = dir.read("fix.pat");
    EXPECT_NE(patch.find("\r\n00000001: 62 58\r\n00000005: 66 59\r\n"), std::string::npos);
}

TEST_F(PatchMaker, LinesCarryTheirFullAddressInEveryBlock)
{
    // Block edges, chunk edges and every digit position of the address.
    const std::uint32_t changed[] = {0x0, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10001, 0x1ABCD, 0x2F7FF, 0x2F800};
    std::string before(0x30000, '\x5A'), after = before;
    std::string expected;
    for (std::uint32_t a : changed) {
        // The sum runs from 5B up to 5B + 199 and wraps past FF to at most 22, so it cannot come
        // back to 5A. For address 7FF, 2047 % 200 is 47, which gives 8A.
        after[a] = char(0x5B + a % 200); // never the before byte
        char line[kMaxPatchLineLength];
        expected.append(line, formatPatchLine(line, a, 0x5A, std::uint8_t(after[a])));
    }
    dir.write("old.bin", before);
    dir.write("new.bin", after);
    EXPECT_EQ(makePatch(host, request()), PatchOutcome::Completed);
    const std::string patch = dir.read("fix.pat");
    // Must stop the test here: with a shorter patch the subtraction below would wrap around and
    // substr would throw.
    ASSERT_GE(patch.size(), expected.size());
    EXPECT_EQ(patch.substr(patch.size() - expected.size()), expected);
    EXPECT_EQ(lineCount(patch), 5u + std::size(changed));
}

// All 2000 bytes differ and fit in one block, so the limit has to cut within a block while the
// count goes on. The last line shown is number 1500, address 1499 or 5DB, and a line is 17
// characters with its CRLF.
TEST_F(PatchMaker, PreviewShowsTheFirst1500LinesAndCountsAll)
{
    dir.write("old.bin", std::string(2000, '\0'));
    dir.write("new.bin", std::string(2000, '\1'));
    EXPECT_EQ(makePatch(host, request(MakeMode::Preview)), PatchOutcome::Completed);
    EXPECT_EQ(lineCount(host.preview), 5u + 1500u);
    EXPECT_EQ(host.preview.substr(host.preview.size() - 17), "000005DB: 00 01\r\n");
    EXPECT_NE(host.messages.back().text.find("パッチ数: 2000"), std::string::npos);
}

TEST_F(PatchMaker, CancelMidRunKeepsTheWholeBlocksWrittenAndShowsNoCompletion)
{
    dir.write("old.bin", std::string(5 * 2048, 'a'));
    dir.write("new.bin", std::string(5 * 2048, 'b'));
    host.cancelAtPump(2);
    EXPECT_EQ(makePatch(host, request()), PatchOutcome::Cancelled);
    EXPECT_TRUE(host.messages.empty());
    // The pump comes after its block is compared, so a cancel at pump 2 keeps blocks 1 and 2, and
    // each of their 2 * 2048 bytes gives a line.
    EXPECT_EQ(lineCount(dir.read("fix.pat")), 5u + 2 * 2048);
    EXPECT_EQ(host.titles.back(), "パッチファイル作成");
    EXPECT_EQ(host.busyFormLeft, 1);
}

TEST_F(PatchMaker, QuitRequestEndsTheRunAndIsPostedAgain)
{
    dir.write("old.bin", std::string(3 * 2048, 'a'));
    dir.write("new.bin", std::string(3 * 2048, 'a'));
    // A true return from the hook stands for a quit request. The run takes it out of the queue, so
    // it has to post it again exactly once for the outer loop to see it.
    host.onPump = [](ScriptedPatchHost&, int pump) { return pump == 1; };
    EXPECT_EQ(makePatch(host, request(MakeMode::Preview)), PatchOutcome::Cancelled);
    EXPECT_EQ(host.pumps, 1);
    EXPECT_EQ(host.quitsReposted, 1);
    EXPECT_TRUE(host.messages.empty());
}

// Every way a run can stop leaves the header and exactly the whole blocks
// finished before it, also deep into a large difference where lines of many
// blocks are written together.
TEST_F(PatchMaker, EveryStopKeepsExactlyTheBlocksFinishedSoFar)
{
    constexpr int kBlocks = 200;
    std::string before(kBlocks * 2048, 'a'), after = before;
    // Every third byte becomes one of 'b' to 'h', never 'a', so each block has hundreds of lines
    // and a partly written block would show up in the comparison.
    for (std::size_t i = 0; i < after.size(); i += 3)
        after[i] = char('b' + i % 7);
    // Builds the expected lines independently, by comparing the two strings byte by byte over the
    // first whole blocks.
    auto linesUpTo = [&](int blocks) {
        std::string text;
        for (std::size_t i = 0; i < std::size_t(blocks) * 2048; ++i)
            if (before[i] != after[i]) {
                char line[kMaxPatchLineLength];
                text.append(line,
                            formatPatchLine(line, std::uint32_t(i), std::uint8_t(before[i]), std::uint8_t(after[i])));
            }
        return text;
    };
    struct Case {
        const char* stop;
        int atPump;
        PatchOutcome outcome;
    };
    // The order helps: the quit at 90 runs over the longer patch left by the cancel at 137, so old
    // lines left at the end would fail the comparison. Pumps count from 1, so 0 never matches and
    // that run goes to the end.
    for (const Case& c : {Case{"cancel", 1, PatchOutcome::Cancelled}, Case{"cancel", 137, PatchOutcome::Cancelled},
                          Case{"quit", 90, PatchOutcome::Cancelled}, Case{"read failure", 150, PatchOutcome::Failed},
                          Case{"none", 0, PatchOutcome::Completed}}) {
        SCOPED_TRACE(std::string(c.stop) + " at " + std::to_string(c.atPump));
        // Both files are written anew because the read failure case cuts new.bin short.
        dir.write("old.bin", before);
        dir.write("new.bin", after);
        ScriptedPatchHost h;
        const std::string stop = c.stop;
        const std::string afterPath = dir.file("new.bin");
        h.onPump = [&](ScriptedPatchHost& pumped, int pump) {
            if (pump != c.atPump)
                return false;
            if (stop == "cancel") {
                pumped.busy = false;
            } else if (stop == "read failure") {
                // Cuts the file while the run has it in use, ten bytes into a later block. At pump
                // 150 that leaves 2048 * 151 + 10 bytes, so blocks already compared stay valid and
                // a later read comes up short.
                EXPECT_EQ(::truncate(afterPath.c_str(), 2048 * (pump + 1) + 10), 0);
            }
            return stop == "quit";
        };
        EXPECT_EQ(makePatch(h, request()), c.outcome);
        const std::string patch = dir.read("fix.pat");
        const std::string rule = "*===============================\r\n";
        const std::size_t headerEnd = patch.find(rule);
        ASSERT_NE(headerEnd, std::string::npos);
        const std::string lines = patch.substr(headerEnd + rule.size());
        if (stop == "read failure") {
            // Blocks are read in larger chunks, so the failure comes at the
            // next chunk: every block before it is in the file, whole.
            ASSERT_EQ(h.texts(), std::vector<std::string>{"ファイルの読み取りに失敗しました"});
            // Looks for a block count from atPump up to kBlocks - 1 whose lines match exactly. If
            // none does, whole stays -1 and the check below fails.
            int whole = -1;
            for (int k = c.atPump; k < kBlocks && whole < 0; ++k)
                if (lines == linesUpTo(k))
                    whole = k;
            EXPECT_GE(whole, c.atPump);
        } else {
            EXPECT_EQ(lines, linesUpTo(c.atPump == 0 ? kBlocks : c.atPump));
        }
    }
}

TEST_F(PatchMaker, MissingFilesAreReportedWithTheirPath)
{
    dir.write("new.bin", "x");
    EXPECT_EQ(makePatch(host, request()), PatchOutcome::Failed);
    EXPECT_EQ(host.texts(), std::vector<std::string>{dir.file("old.bin") + "\r\nこのファイルは存在しません。"});
    ScriptedPatchHost h2;
    MakeRequest r = request();
    // The folder exists, so a bare existence check would accept it; it must get the same message
    // as a missing file.
    r.beforePath = dir.path(); // a folder is no file
    EXPECT_EQ(makePatch(h2, r), PatchOutcome::Failed);
    EXPECT_EQ(h2.texts(), std::vector<std::string>{dir.path() + "\r\nこのファイルは存在しません。"});
}

TEST_F(PatchMaker, PercentageClimbsFromZeroToHundredForLargeContent)
{
    // Large enough that size * 100 is 4,400,000,000, beyond 32 bits, so a percentage worked out in
    // 32-bit arithmetic would wrap near the end. One percent is about 215 blocks, so no value is
    // skipped.
    const std::uint32_t size = 44'000'000;
    {
        int fd = ::open(dir.file("old.bin").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_EQ(::ftruncate(fd, size), 0); // sparse: reads as zeros
        ::close(fd);
    }
    std::vector<std::uint8_t> doc(size, 0);
    MakeRequest r = request(MakeMode::Preview);
    r.after.fromDocument = true;
    r.after.bytes = doc.data();
    r.after.length = size;
    EXPECT_EQ(makePatch(host, r), PatchOutcome::Completed);
    // 101 titles for 0 to 100 plus the closing one: the title is set only when the percentage
    // changes, not at each of the 21,485 pumps.
    ASSERT_EQ(host.titles.size(), 102u);
    for (int p = 0; p <= 100; ++p)
        EXPECT_EQ(host.titles[std::size_t(p)], "パッチファイル作成 - プレビュー中(" + std::to_string(p) + "%終了)");
}

} // namespace
} // namespace kx
