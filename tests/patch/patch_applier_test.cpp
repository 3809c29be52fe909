/*
 * The tests run applyPatch on real files in a scratch folder, with a scripted host that answers
 * boxes and counts pumps, then compare the outcome, the messages, the target bytes and the
 * backups. A run reads the patch, compares the targets, makes the backups and only then writes;
 * many expectations rest on that order, since a fault found early must leave the targets alone.
 * Cancel tests choose their stopping point by pump number, so a change in how often the applier
 * pumps moves the stop and the bytes expected.
 */
#include "fakes/scripted_patch_host.h"
#include "fakes/temp_dir.h"
#include "fakes/xorshift.h"
#include "patch/patch_applier.h"
#include "patch/patch_files.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {
namespace {

using test::ScriptedPatchHost;
using test::TempDir;

const char kMismatchLine[] =
    "・パッチの書き換え前のデータと、書き換え対象ファイルのデータが一致しない箇所があります\r\n";
const char kBeyondLine[] = "・パッチの書き換えるアドレスが、書き換え対象ファイルのサイズを超えている箇所があります\r\n";
// Execute appends this question to the finding lines, while Verify shows the findings alone.
const char kGoOn[] = "\r\nこのまま処理を続行する場合は、構わず書き換えます。\r\n続けますか？";
const char kDone[] = "パッチの実行 - ファイルの書き換えが完了しました。";

class PatchApplier : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPatchHost host;

    // Each call rewrites "fix.pat", so a later request in the same test replaces the patch an
    // earlier one points at. The default backup folder lies inside the target folder and is not
    // created here, which lets tests check that a refused run made none.
    ApplyRequest request(ApplyMode mode, const std::string& patch, bool backup = false)
    {
        ApplyRequest r;
        r.patchPath = dir.write("fix.pat", patch);
        r.targetFolder = dir.file("t");
        r.backupFolder = dir.file("t/backup");
        r.mode = mode;
        r.backup = backup;
        return r;
    }
    std::string target(const std::string& name = "a.bin") { return dir.read("t/" + name); }
    timespec mtime(const std::string& path)
    {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mtim;
    }
    // Sets access and write time alike, since utimensat takes them as a pair.
    void setMtime(const std::string& path, timespec t)
    {
        const timespec times[2] = {t, t};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
};

TEST_F(PatchApplier, AlreadyPatchedTargetIsReportedInBothModesAndNothingIsTouched)
{
    // The last entry has equal before and after bytes, matching the target.
    const std::string patch = "FILENAME a.bin\r\n00000000: 00 41\r\n00000001: 42 42\r\n";
    // The target holds "AB", the after byte of both entries, so Execute has nothing to write. A
    // new host for each mode keeps the message lists apart.
    for (ApplyMode mode : {ApplyMode::Verify, ApplyMode::Execute}) {
        ScriptedPatchHost h;
        dir.write("t/a.bin", "AB");
        EXPECT_EQ(applyPatch(h, request(mode, patch, true)), PatchOutcome::AlreadyPatched);
        EXPECT_EQ(h.texts(), std::vector<std::string>{"書き換え対象ファイルが既にパッチ済みです。"});
        EXPECT_EQ(h.messages[0].style, unsigned(MbOk | MbIconInformation));
        // Backups were asked for, but a run with nothing to write must not even make their folder.
        EXPECT_FALSE(files::exists(dir.file("t/backup")));
        // The title must end at its resting text and the busy flag be cleared on this early way
        // out too.
        EXPECT_EQ(h.titles.back(), "パッチファイル実行");
        EXPECT_FALSE(h.busy);
    }
}

TEST_F(PatchApplier, VerifyReportsAValidPatch)
{
    dir.write("t/a.bin", "xyz");
    // Offset 1 holds 79, the letter y, as the entry's before byte says. Verify stops at the
    // report, so the target still reads "xyz" afterwards.
    EXPECT_EQ(applyPatch(host, request(ApplyMode::Verify, "FILENAME a.bin\n1: 79 59\n")), PatchOutcome::Valid);
    EXPECT_EQ(host.texts(), std::vector<std::string>{
                                "パッチの書き換え前のデータは、全て一致しました。\r\nこのパッチファイルは有効です。"});
    EXPECT_EQ(target(), "xyz");
}

TEST_F(PatchApplier, PartlyPatchedTargetIsReportedAndRewrittenOnlyOnYes)
{
    const std::string patch = "FILENAME a.bin\n0: 61 41\n1: 62 42\n2: 63 43\n";
    // Offset 0 already holds its after byte 41 while offsets 1 and 2 hold their before bytes, so
    // the target is neither unpatched nor fully patched and counts as a mismatch.
    dir.write("t/a.bin", "Abc");
    EXPECT_EQ(applyPatch(host, request(ApplyMode::Verify, patch)), PatchOutcome::Mismatch);
    EXPECT_EQ(host.messages.back().text, kMismatchLine);
    EXPECT_EQ(host.messages.back().style, unsigned(MbOk | MbIconWarning));

    ScriptedPatchHost no;
    // The host has no scripted answer, so it follows the box's style: MbDefButton2 on a Yes/No box
    // gives No.
    EXPECT_EQ(applyPatch(no, request(ApplyMode::Execute, patch)), PatchOutcome::Declined); // No is the default
    EXPECT_EQ(no.texts(), std::vector<std::string>{std::string(kMismatchLine) + kGoOn});
    EXPECT_EQ(no.messages[0].style, unsigned(MbYesNo | MbIconWarning | MbDefButton2));
    EXPECT_EQ(target(), "Abc");

    ScriptedPatchHost yes;
    yes.answers = {Answer::Yes};
    ApplyRequest r = request(ApplyMode::Execute, patch);
    EXPECT_EQ(applyPatch(yes, r), PatchOutcome::Completed);
    // Yes writes every entry, also the one already in place: "Abc" becomes "ABC".
    EXPECT_EQ(target(), "ABC");
    EXPECT_EQ(yes.messages.back().text, r.patchPath + "\r\n" + kDone);
}

TEST_F(PatchApplier, EntriesBeyondTheEndGrowTheTargetWithZeros)
{
    // The target has two bytes, so offsets 3 and 5 lie past its end. Writing grows it to six
    // bytes, with zeros at offsets 2 and 4 that no entry names.
    dir.write("t/a.bin", "ab");
    const std::string patch = "FILENAME a.bin\n0: 61 41\n5: 00 46\n3: 00 44\n";
    EXPECT_EQ(applyPatch(host, request(ApplyMode::Verify, patch)), PatchOutcome::Mismatch);
    // Entries past the end are reported by this line alone; they do not also bring up the mismatch
    // line.
    EXPECT_EQ(host.messages.back().text, kBeyondLine);
    ScriptedPatchHost yes;
    yes.answers = {Answer::Yes};
    EXPECT_EQ(applyPatch(yes, request(ApplyMode::Execute, patch)), PatchOutcome::Completed);
    EXPECT_EQ(yes.messages[0].text, std::string(kBeyondLine) + kGoOn);
    // The length 6 is needed because the expected bytes contain zeros, where a plain literal would
    // end.
    EXPECT_EQ(target(), std::string("Ab\0D\0F", 6));
}

TEST_F(PatchApplier, SameFolderCheckIgnoresLetterCaseAndOnlyAppliesWithBackup)
{
    dir.write("t/a.bin", "a");
    ApplyRequest r = request(ApplyMode::Verify, "FILENAME a.bin\n0: 61 41\n", true);
    // "T" differs from the target folder "t" only in case and must still be taken as the same
    // folder, in Verify mode as well.
    r.backupFolder = dir.file("T");
    EXPECT_EQ(applyPatch(host, r), PatchOutcome::Failed);
    EXPECT_EQ(
        host.texts(),
        std::vector<std::string>{
            "書き換え対象ファイルのディレクトリとバックアップを取るディレクトリが重複しています。\r\n変更してください。"});
    // Without backups the folder is not used, so the same clash must not stop the run.
    r.backup = false;
    ScriptedPatchHost h;
    EXPECT_EQ(applyPatch(h, r), PatchOutcome::Valid);
}

TEST_F(PatchApplier, BackupMakesEveryMissingLevelAndCopiesBeforeWriting)
{
    dir.write("t/a.bin", "abc");
    dir.write("t/sub/b.bin", "xyz");
    // The backslash in the patch separates folders, and the copy keeps that sub-folder below the
    // backup folder. In the second target 7A at offset 2 becomes 5A, so "xyz" ends as "xyZ".
    ApplyRequest r = request(ApplyMode::Execute, "FILENAME a.bin\n0: 61 41\nFILENAME sub\\b.bin\n2: 7A 5A\n", true);
    r.backupFolder = dir.file("b1/b2/b3");
    EXPECT_EQ(applyPatch(host, r), PatchOutcome::Completed);
    // The copies hold the old bytes, which shows that they were taken before the writes.
    EXPECT_EQ(dir.read("b1/b2/b3/a.bin"), "abc");
    EXPECT_EQ(dir.read("b1/b2/b3/sub/b.bin"), "xyz");
    EXPECT_EQ(target(), "Abc");
    EXPECT_EQ(target("sub/b.bin"), "xyZ");
}

// A stop during the backups, or right after them, comes before the first
// write: the targets keep their bytes. A copy stopped half way never stands
// under its name; the earlier copy stays until a whole one replaces it.
TEST_F(PatchApplier, StopDuringOrAfterTheBackupsLeavesTheTargetsAndTheEarlierCopy)
{
    const std::string big(3 << 20, 'a'); // copied in three blocks, a pump between them
    const std::string patch = "FILENAME small.bin\n0: 73 53\nFILENAME big.bin\n0: 61 41\n";
    // Pumps: one patch block, two compares, two in the big copy, then one
    // before each write.
    struct Case {
        int cancelAt;
        bool wholeCopy; // under the big file's backup name afterwards, else the old copy
        PatchOutcome outcome;
    };
    // Pump 1 is the patch block, 2 and 3 the compares, 4 and 5 fall inside the big copy and 6
    // comes before the first write. A stop at 4 or 5 therefore keeps the old copy, and a stop at 6
    // finds the new one in place. Pump 0 never occurs, so that case runs to the end.
    for (const Case& c : {Case{4, false, PatchOutcome::Cancelled}, Case{5, false, PatchOutcome::Cancelled},
                          Case{6, true, PatchOutcome::Cancelled}, Case{0, true, PatchOutcome::Completed}}) {
        SCOPED_TRACE(c.cancelAt);
        // Targets and the earlier copy are laid down again each round, so no case depends on the
        // one before it.
        dir.write("t/small.bin", "s");
        dir.write("t/big.bin", big);
        dir.write("t/backup/big.bin", "old copy");
        ScriptedPatchHost h;
        h.cancelAtPump(c.cancelAt);
        ApplyReport report;
        EXPECT_EQ(applyPatch(h, request(ApplyMode::Execute, patch, true), &report), c.outcome);
        // A cancelled run ends without a box; a completed one shows only its closing message.
        EXPECT_EQ(h.messages.size(), c.outcome == PatchOutcome::Completed ? 1u : 0u);
        // Compared inside EXPECT_TRUE so that a failure does not print three megabytes.
        EXPECT_TRUE(dir.read("t/backup/big.bin") == (c.wholeCopy ? big : std::string("old copy")));
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.file("t/backup")))
            names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before the comparison.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"big.bin", "small.bin"})) << "no temporary copy is left";
        if (c.outcome == PatchOutcome::Cancelled) {
            EXPECT_EQ(target("small.bin"), "s");
            EXPECT_EQ(target("big.bin"), big);
            EXPECT_EQ(stoppedTargetsText(report), "書き換え対象ファイルは変更されていません。");
        } else {
            EXPECT_EQ(target("small.bin"), "S");
            EXPECT_EQ(target("big.bin"), "A" + big.substr(1));
        }
    }
}

TEST_F(PatchApplier, BackupFolderThatNamesNoFolderFailsRatherThanUsingTheRoot)
{
    // A name of its own, so that a copy made into "/" could be told apart.
    const std::string name = dir.path().substr(dir.path().rfind('/') + 1) + ".bin";
    // Neither value names a folder. patchFolderForm turns the empty string into "/", so without a
    // refusal the copies would go to the root.
    for (const char* field : {"", "\\"}) {
        dir.write("t/" + name, "abc");
        ScriptedPatchHost h;
        ApplyRequest r = request(ApplyMode::Execute, "FILENAME " + name + "\n0: 61 41\n", true);
        r.backupFolder = field;
        EXPECT_EQ(applyPatch(h, r), PatchOutcome::Failed) << field;
        // The message starts with the line break because the path in front of it is empty.
        EXPECT_EQ(h.texts(), std::vector<std::string>{"\r\nバックアップディレクトリを作成できません。"}) << field;
        EXPECT_EQ(target(name), "abc") << field;
        EXPECT_FALSE(files::exists("/" + name)) << field;
        ::unlink(("/" + name).c_str());
    }
}

TEST_F(PatchApplier, BackupLevelThatIsAFileStopsBeforeAnyWrite)
{
    dir.write("t/a.bin", "abc");
    // "b1/b2" is a file, so "b3" cannot be made below it. The message names the folder without the
    // trailing separator of the request.
    dir.write("b1/b2", "a file");
    ApplyRequest r = request(ApplyMode::Execute, "FILENAME a.bin\n0: 61 41\n", true);
    r.backupFolder = dir.file("b1/b2/b3/");
    EXPECT_EQ(applyPatch(host, r), PatchOutcome::Failed);
    EXPECT_EQ(host.texts(),
              std::vector<std::string>{dir.file("b1/b2/b3") + "\r\nバックアップディレクトリを作成できません。"});
    EXPECT_EQ(target(), "abc");
}

TEST_F(PatchApplier, TargetListedTwiceIsHandledTwiceInOrder)
{
    dir.write("t/a.bin", "ab");
    // The first section makes "12" and the second turns offset 0 into 33, giving "32". The second
    // section's before byte 61 still matches because all comparing is done before the first write;
    // otherwise a question would come up and the host would answer No.
    ApplyRequest r =
        request(ApplyMode::Execute, "FILENAME a.bin\n0: 61 31\n1: 62 32\nFILENAME a.bin\n0: 61 33\n", true);
    EXPECT_EQ(applyPatch(host, r), PatchOutcome::Completed);
    EXPECT_EQ(target(), "32"); // the later entry for offset 0 wins
    // The copy holds the original bytes although its target is listed twice: no backup is taken
    // between the two rounds of writing.
    EXPECT_EQ(dir.read("t/backup/a.bin"), "ab");
}

// A patch listing its entries in any order, the same address several times
// and addresses past the end: the target ends exactly as writing the entries
// one by one in patch order leaves it, and the findings are the same.
TEST_F(PatchApplier, ShuffledEntriesLeaveTheBytesThePatchOrderGives)
{
    std::string content(200'000, '\0');
    // The fixed seed gives the same content and patch on every run, so a failure can be repeated.
    test::Xorshift next(0x9E3779B97F4A7C15ull);
    for (char& c : content)
        c = char(next());
    dir.write("t/a.bin", content);
    std::string expected = content, patch = "FILENAME a.bin\n";
    // Every fifth entry falls on one of 64 addresses, about 4,000 entries or some 60 for each, so
    // the order among equal addresses matters. The rest range up to 200,099, which is up to 100
    // bytes past the end.
    for (int i = 0; i < 20'000; ++i) {
        // Mostly inside the file, some past its end, many on a few hot addresses.
        const std::uint32_t at = i % 5 == 0 ? std::uint32_t(next() % 64) : std::uint32_t(next() % 200'100);
        const std::uint8_t after = std::uint8_t(next());
        // Taken from the untouched content, not from `expected`, because the comparison sees the
        // file before any write. Past the end it is zero, so only the size finding is due.
        const std::uint8_t before = at < content.size() ? std::uint8_t(content[at]) : 0;
        char line[32];
        std::snprintf(line, sizeof line, "0%X: %02X %02X\n", unsigned(at), unsigned(before), unsigned(after));
        patch += line;
        if (at >= expected.size())
            expected.resize(at + 1, '\0');
        // This plain replay in patch order is the reference: a later entry overwrites an earlier
        // one at the same address, and the growth above fills gaps with zeros.
        expected[at] = char(after);
    }
    EXPECT_EQ(applyPatch(host, request(ApplyMode::Verify, patch)), PatchOutcome::Mismatch);
    EXPECT_EQ(host.messages.back().text, kBeyondLine);
    ScriptedPatchHost yes;
    yes.answers = {Answer::Yes};
    EXPECT_EQ(applyPatch(yes, request(ApplyMode::Execute, patch)), PatchOutcome::Completed);
    // The comparison sits inside EXPECT_TRUE to keep 200,000 random bytes out of a failure
    // message.
    EXPECT_TRUE(target() == expected);
}

// Writing goes front to back; a cancel leaves the entries written up to it,
// each whole, the later of two entries for one address after the earlier.
// The stop is looked for before each write: a cancel at the first write
// leaves the target untouched.
TEST_F(PatchApplier, CancelWhileWritingAShuffledPatchKeepsTheEntriesWrittenInAddressOrder)
{
    dir.write("t/a.bin", "abcdef");
    // Entries: 4, 1, 1 again, 0. Pumps: one block, four compares, then one
    // before each write.
    const std::string patch = "FILENAME a.bin\n4: 65 45\n1: 62 31\n1: 62 32\n0: 61 41\n";
    // `said` is the whole text when nothing was written, else only the part that follows the
    // target's path.
    struct Case {
        std::uint32_t written;
        const char* bytes;
        std::uint32_t lastAddress;
        const char* said;
    };
    const std::string path = dir.file("t") + "/a.bin";
    for (const Case& c : {Case{0, "abcdef", 0, "書き換え対象ファイルは変更されていません。"},
                          Case{1, "Abcdef", 0, ": 4個中1個のパッチ(アドレス 00000000 まで)"},
                          Case{2, "A1cdef", 1, ": 4個中2個のパッチ(アドレス 00000001 まで)"},
                          Case{3, "A2cdef", 1, ": 4個中3個のパッチ(アドレス 00000001 まで)"}}) {
        SCOPED_TRACE(c.written);
        dir.write("t/a.bin", "abcdef");
        ScriptedPatchHost h;
        h.answers = {Answer::Yes};
        // Six pumps lead up to the first write, so the stop comes at pump 6 + written. With
        // written = 2 it is pump 8, after the entry at 0 and the first of the two at 1, leaving
        // "A1cdef"; one pump later the second entry at 1 has made it "A2cdef".
        h.cancelAtPump(1 + 4 + 1 + int(c.written));
        ApplyReport report;
        EXPECT_EQ(applyPatch(h, request(ApplyMode::Execute, patch), &report), PatchOutcome::Cancelled);
        EXPECT_EQ(target(), c.bytes);
        ASSERT_EQ(report.targets.size(), 1u);
        EXPECT_EQ(report.targets[0].path, path);
        EXPECT_EQ(report.targets[0].written, c.written);
        EXPECT_EQ(report.targets[0].count, 4u);
        // Zero stands both for nothing written and for a last write at address 0, so `written` has
        // to be read first.
        EXPECT_EQ(report.targets[0].lastAddress, c.lastAddress);
        const std::string text = stoppedTargetsText(report);
        if (c.written == 0)
            EXPECT_EQ(text, c.said);
        else
            EXPECT_EQ(text, "次の書き換え対象ファイルが書き換えられています:\r\n・" + path + c.said +
                                "\r\nこれ以外の書き換え対象ファイルは変更されていません。");
    }
}

TEST_F(PatchApplier, KeepTimeStampRestoresTheLastWriteTimeOnlyWhenAsked)
{
    // The nanosecond part is not zero, so a restore that keeps whole seconds only would fail.
    const timespec old{946'684'800, 123'456'789};
    for (bool keep : {true, false}) {
        const std::string path = dir.write("t/a.bin", "ab");
        // Set anew in each round, since writing the file has just given it the current time.
        setMtime(path, old);
        ApplyRequest r = request(ApplyMode::Execute, "FILENAME a.bin\n1: 62 42\n");
        r.keepTimeStamp = keep;
        ScriptedPatchHost h;
        EXPECT_EQ(applyPatch(h, r), PatchOutcome::Completed);
        EXPECT_EQ(target(), "aB");
        const timespec now = mtime(path);
        // Checks both directions: the old time must be back when asked for, and must be gone when
        // not.
        EXPECT_EQ(now.tv_sec == old.tv_sec && now.tv_nsec == old.tv_nsec, keep);
    }
}

TEST_F(PatchApplier, CancelWhileWritingKeepsTheEntriesWrittenSoFar)
{
    const std::string a = dir.write("t/a.bin", "abcd");
    dir.write("t/b.bin", "abcd");
    // An old time makes any write visible, as the file's time then moves to the present.
    const timespec old{946'684'800, 0};
    setMtime(a, old);
    ApplyRequest r =
        request(ApplyMode::Execute, "FILENAME a.bin\n0: 61 41\n1: 62 42\n2: 63 43\nFILENAME b.bin\n0: 61 41\n");
    // One pump for the patch's only block, four while comparing, then the
    // one before the third write.
    host.cancelAtPump(1 + 4 + 3);
    EXPECT_EQ(applyPatch(host, r), PatchOutcome::Cancelled);
    // The applier shows nothing on a cancel; the return value is what tells the caller.
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(target("a.bin"), "ABcd");
    // A partly written target shows a new write time, so the change can be noticed.
    EXPECT_NE(mtime(a).tv_sec, old.tv_sec);
    EXPECT_EQ(target("b.bin"), "abcd");
    EXPECT_EQ(host.titles.back(), "パッチファイル実行");
}

// A stop in the second target after the first was written whole names the
// first with all its entries and the second with the part written.
TEST_F(PatchApplier, CancelInTheSecondTargetReportsTheFirstWrittenWhole)
{
    dir.write("t/a.bin", "abcd");
    dir.write("t/b.bin", "abcd");
    ApplyRequest r =
        request(ApplyMode::Execute, "FILENAME a.bin\n0: 61 41\n1: 62 42\nFILENAME b.bin\n0: 61 41\n1: 62 42\n");
    // One pump for the block, four while comparing, then one before each
    // write: a.bin's two, b.bin's first, and the stop before its second.
    host.cancelAtPump(1 + 4 + 4);
    ApplyReport report;
    EXPECT_EQ(applyPatch(host, r, &report), PatchOutcome::Cancelled);
    EXPECT_EQ(target("a.bin"), "ABcd");
    EXPECT_EQ(target("b.bin"), "Abcd");
    // ASSERT rather than EXPECT, because the lines below index both elements.
    ASSERT_EQ(report.targets.size(), 2u);
    EXPECT_EQ(report.targets[0].written, 2u);
    EXPECT_EQ(report.targets[0].count, 2u);
    EXPECT_EQ(report.targets[1].written, 1u);
    // A target written whole is described by its count alone; a partly written one also gives the
    // last address reached, here 00000000.
    EXPECT_EQ(stoppedTargetsText(report), "次の書き換え対象ファイルが書き換えられています:\r\n・" + dir.file("t") +
                                              "/a.bin: 全2個のパッチ\r\n・" + dir.file("t") +
                                              "/b.bin: 2個中1個のパッチ(アドレス 00000000 まで)\r\n"
                                              "これ以外の書き換え対象ファイルは変更されていません。");
}

TEST_F(PatchApplier, QuitRequestEndsTheRunAndIsPostedAgain)
{
    dir.write("t/a.bin", "ab");
    // Returning true from the callback stands for a quit request taken out of the message queue.
    host.onPump = [](ScriptedPatchHost&, int) { return true; };
    EXPECT_EQ(applyPatch(host, request(ApplyMode::Execute, "FILENAME a.bin\n0: 61 41\n")), PatchOutcome::Cancelled);
    // The run must end at the very first pump, and the request must be posted again exactly once
    // so that it is not lost to the code that called the applier.
    EXPECT_EQ(host.pumps, 1);
    EXPECT_EQ(host.quitsReposted, 1);
    EXPECT_EQ(target(), "ab");
}

TEST_F(PatchApplier, NamesThatLeaveTheTargetFolderRefuseTheWholePatch)
{
    // Refused are names that start with a separator, names that climb above the folder, even after
    // going down first as in "a/../../x", and names that end at a folder, such as "." or "sub\\".
    const char* names[] = {"/etc/x",         "\\etc\\x", "..",       "..\\x", "a/../../x",
                           "sub\\..\\..\\x", ".",        ".\\..\\x", "sub\\", "sub\\."};
    for (const char* name : names) {
        dir.write("t/a.bin", "ab");
        ScriptedPatchHost h;
        // The bad name comes second, behind a valid target. That a.bin stays "ab" shows the names
        // are checked for the whole patch before anything is written.
        ApplyRequest r = request(ApplyMode::Execute,
                                 std::string("FILENAME a.bin\n0: 61 41\nFILENAME ") + name + "\n0: 61 41\n", true);
        EXPECT_EQ(applyPatch(h, r), PatchOutcome::Failed) << name;
        // The message shows the refused name as given, joined to the target folder, with its
        // backslashes turned into slashes.
        std::string shown = name;
        for (char& c : shown)
            if (c == '\\')
                c = '/';
        EXPECT_EQ(h.texts(),
                  std::vector<std::string>{dir.file("t/") + shown + "\r\n書き換え対象ファイルが開けません。"})
            << name;
        EXPECT_EQ(target(), "ab") << name;
        EXPECT_FALSE(files::exists(dir.file("t/backup"))) << name;
    }
}

TEST_F(PatchApplier, InnerDotAndEmptyComponentsOfANameAreSkipped)
{
    // The spellings lead to two files: a dot or an empty component in the middle is dropped, so
    // "sub\\.\\b.bin" and "sub\\\\b.bin" are both sub/b.bin.
    for (const char* name : {".\\a.bin", "sub\\\\b.bin", "sub\\.\\b.bin", ".//sub/b.bin"}) {
        dir.write("t/a.bin", "ab");
        dir.write("t/sub/b.bin", "ab");
        ScriptedPatchHost h;
        ApplyRequest r = request(ApplyMode::Execute, std::string("FILENAME ") + name + "\n0: 61 41\n", true);
        EXPECT_EQ(applyPatch(h, r), PatchOutcome::Completed) << name;
        const std::string sub = std::string(name).find("sub") != std::string::npos ? "sub/b.bin" : "a.bin";
        EXPECT_EQ(target(sub), "Ab") << name;
        // The copy lies under the cleaned name as well, not under the spelling used in the patch.
        EXPECT_EQ(dir.read("t/backup/" + sub), "ab") << name;
    }
}

TEST_F(PatchApplier, LinksBelowTheFoldersRefuseThePatchBeforeAnythingIsWritten)
{
    const std::string patch = "FILENAME a.bin\n0: 61 41\nFILENAME sub\\b.bin\n0: 62 42\n";
    // Links are placed at a folder below the targets, at the default backup folder, below it, and
    // at a file and a folder below a named backup folder. Each points at "out", whose files must
    // keep their bytes.
    struct Case {
        const char* link; // made in the scratch folder, pointing at "out"
        const char* target;
        bool namedBackup;
        std::string shown; // the path the message names
    } cases[] = {
        {"t/sub", "../out", false, "t/sub/b.bin"},
        {"t/backup", "../out", false, "t/backup"},
        {"t/backup/sub", "../../out", false, "t/backup/sub/b.bin"},
        {"bk/a.bin", "../out/a.bin", true, "bk/a.bin"},
        {"bk/sub", "../out", true, "bk/sub/b.bin"},
    };
    for (const Case& c : cases) {
        // remove_all deletes a link itself and not what it points at. Links of the previous case
        // must go first, or the writes below would pass through them.
        for (const char* folder : {"t", "bk", "out"})
            std::filesystem::remove_all(dir.file(folder));
        dir.write("t/a.bin", "ab");
        dir.write("out/a.bin", "out");
        dir.write("out/b.bin", "out");
        // Where "t/sub" is to be the link, a real folder written there would take its name and
        // symlink would fail.
        if (std::string(c.link) != "t/sub")
            dir.write("t/sub/b.bin", "b");
        // Makes the one level above the link, such as "t/backup" for "t/backup/sub"; where it
        // already exists the call fails harmlessly.
        const std::string at = dir.file(c.link);
        ::mkdir(at.substr(0, at.rfind('/')).c_str(), 0777);
        ASSERT_EQ(::symlink(c.target, at.c_str()), 0) << c.link;
        ScriptedPatchHost h;
        ApplyRequest r = request(ApplyMode::Execute, patch, true);
        // Only these cases set backupFolderNamed; the others keep the default folder inside "t"
        // and leave the flag as it was.
        if (c.namedBackup) {
            r.backupFolder = dir.file("bk");
            r.backupFolderNamed = true;
        }
        EXPECT_EQ(applyPatch(h, r), PatchOutcome::Failed) << c.link;
        EXPECT_EQ(h.texts(), std::vector<std::string>{dir.file(c.shown) + "\r\n書き換え対象ファイルが開けません。"})
            << c.link;
        // In each case a.bin itself is a good target listed first, so unchanged bytes show that
        // the links were found before the first write.
        EXPECT_EQ(target(), "ab") << c.link;
        EXPECT_EQ(dir.read("out/a.bin"), "out") << c.link;
        EXPECT_EQ(dir.read("out/b.bin"), "out") << c.link;
    }
}

TEST_F(PatchApplier, ReadOnlyFilesAndCopiesOntoTargetsRefuseThePatchBeforeAnyCopy)
{
    const std::string patch = "FILENAME a.bin\n0: 61 41\nFILENAME sub\\a.bin\n0: 61 41\n";
    const std::string overlap =
        "書き換え対象ファイルのディレクトリとバックアップを取るディレクトリが重複しています。\r\n変更してください。";
    struct Case {
        const char* what;
        // Runs after the targets exist and the request is built, so it can change either the files
        // or the request.
        std::function<void(ApplyRequest&)> set;
        std::string message;
    } cases[] = {
        {"read-only target", [&](ApplyRequest&) { ::chmod(dir.file("t/sub/a.bin").c_str(), 0444); },
         dir.file("t/sub/a.bin") + "\r\n書き換え対象ファイルが開けません。"},
        {"read-only copy",
         [&](ApplyRequest&) {
             // An older copy exists and is read-only. The message names the target that could not
             // be backed up, not the copy.
             dir.write("t/backup/sub/a.bin", "old");
             ::chmod(dir.file("t/backup/sub/a.bin").c_str(), 0444);
         },
         dir.file("t/sub/a.bin") + "\r\nこのファイルのバックアップが取れません。"},
        {"copy named as a target", [&](ApplyRequest& r) { r.backupFolder = dir.file("t/sub"); }, overlap},
        {"copy is a target's hard link",
         [&](ApplyRequest& r) {
             // No path here equals a target's path, but bk/a.bin is the same file as t/sub/a.bin.
             // Backing up t/a.bin onto it would overwrite the second target, so the clash has to
             // be found by file identity.
             r.backupFolder = dir.file("bk");
             // Written only to bring the folder "bk" into being, as link() does not make folders.
             dir.write("bk/x", "");
             ASSERT_EQ(::link(dir.file("t/sub/a.bin").c_str(), dir.file("bk/a.bin").c_str()), 0);
         },
         overlap},
    };
    for (const Case& c : cases) {
        for (const char* folder : {"t", "bk"})
            std::filesystem::remove_all(dir.file(folder));
        dir.write("t/a.bin", "ab");
        dir.write("t/sub/a.bin", "ab");
        ScriptedPatchHost h;
        ApplyRequest r = request(ApplyMode::Execute, patch, true);
        c.set(r);
        EXPECT_EQ(applyPatch(h, r), PatchOutcome::Failed) << c.what;
        EXPECT_EQ(h.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(target("a.bin"), "ab") << c.what;
        EXPECT_EQ(target("sub/a.bin"), "ab") << c.what;
        // In the read-only cases the fault lies with the second target, so a missing copy of the
        // first shows that all targets are checked before copying begins.
        EXPECT_FALSE(files::exists(dir.file("t/backup/a.bin"))) << c.what;
        // With "t/sub" as the backup folder, the copy of sub/a.bin would go to t/sub/sub; that
        // folder must not appear.
        EXPECT_FALSE(files::exists(dir.file("t/sub/sub"))) << c.what;
    }
}

TEST_F(PatchApplier, DirectInputOfAnyLengthIsReadWholeAndCompletesWithTheTextAlone)
{
    dir.write("t/a.bin", "ab");
    std::string text = "FILENAME a.bin\r\n";
    // Comment lines push the only entry beyond 40,000 bytes, so input cut short would lose it.
    while (text.size() < 40'000)
        text += "* a long comment line to make the text longer than any fixed buffer\r\n";
    text += "00000001: 62 42"; // no final line end
    // The patch file written here is empty and would be refused by itself, so success shows that
    // the direct text was used.
    ApplyRequest r = request(ApplyMode::Execute, "");
    r.patchPath = "(field text)";
    r.directInput = text;
    EXPECT_EQ(applyPatch(host, r), PatchOutcome::Completed);
    EXPECT_EQ(target(), "aB");
    // Direct input has no file to name, so the closing message comes without the path line that a
    // patch file gets.
    EXPECT_EQ(host.texts(), std::vector<std::string>{kDone});
}

TEST_F(PatchApplier, DirectInputFromADescriptorIsReadInBlocksAndStopsAtTheFirstError)
{
    dir.write("t/a.bin", "ab");
    std::string comments;
    while (comments.size() < 100'000)
        comments += "* comment\r\n";
    // In the second case the entry on line two lacks its after byte, with 100,000 bytes still to
    // come, so reading must stop early. Empty input is reported as naming no target file, unlike
    // an empty patch file, which is reported by its size.
    struct Case {
        std::string text;
        PatchOutcome outcome;
        std::string message;
        bool readToTheEnd;
    } cases[] = {
        {"FILENAME a.bin\r\n" + comments + "00000001: 62 42", PatchOutcome::Completed, kDone, true},
        {"FILENAME a.bin\r\n0: 61\r\n" + comments + "00000001: 62 42", PatchOutcome::Failed,
         "有効なパッチファイルの書式ではありません。\r\n確認してください。", false},
        {"", PatchOutcome::Failed, "(field)\r\nパッチ対象のファイル名が指定されていません。", true},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("stream.pat", c.text);
        UniqueFd in(::open(path.c_str(), O_RDONLY));
        ASSERT_TRUE(in.valid());
        ScriptedPatchHost h;
        ApplyRequest r = request(ApplyMode::Execute, "");
        r.patchPath = "(field)";
        r.directInputFd = in.get();
        EXPECT_EQ(applyPatch(h, r), c.outcome) << c.message;
        EXPECT_EQ(h.texts(), std::vector<std::string>{c.message});
        // The test keeps the descriptor open, so its file offset afterwards shows how much the
        // applier took in.
        const off_t at = ::lseek(in.get(), 0, SEEK_CUR);
        // Both directions count: the good text must be read to its end, the faulty one must not.
        // For the empty text, offset 0 is already the end.
        EXPECT_EQ(at == off_t(c.text.size()), c.readToTheEnd) << at;
    }
    // The target is written once, before the loop; "aB" comes from the first case and the two
    // failures left it alone.
    EXPECT_EQ(target(), "aB");
}

TEST_F(PatchApplier, PatchFileProblemsAreReportedWithTheField)
{
    dir.write("t/a.bin", "ab");
    struct Case {
        std::string content;
        bool create;
        std::string message;
    } cases[] = {
        {"", false, "\r\nパッチファイルが開けません。"},
        {"", true, "\r\nパッチファイルのサイズが0です。"},
        {"FILENAME a.bin\n", true, "\r\nパッチファイル内に有効なパッチ文が存在しませんでした。"},
        {"0: 61 41\n", true, "\r\nパッチ対象のファイル名が指定されていません。"},
        {"FILENAME a.bin\n0: 61\n", true, "有効なパッチファイルの書式ではありません。\r\n確認してください。"},
        {"FILENAME missing.bin\n0: 61 41\n", true, "\r\n書き換え対象ファイルが開けません。"},
    };
    for (const auto& c : cases) {
        ScriptedPatchHost h;
        ApplyRequest r = request(ApplyMode::Verify, c.content);
        // request() has just created the file, so the case of a patch that cannot be opened
        // removes it again.
        if (!c.create) {
            ::unlink(r.patchPath.c_str());
        }
        EXPECT_EQ(applyPatch(h, r), PatchOutcome::Failed) << c.message;
        ASSERT_EQ(h.messages.size(), 1u) << c.message;
        // Searched for rather than compared, since some messages begin with the path concerned:
        // the patch file for some faults, the target for another.
        EXPECT_NE(h.messages[0].text.find(c.message), std::string::npos) << h.messages[0].text;
        EXPECT_EQ(h.messages[0].style, unsigned(MbOk | MbIconError));
    }
}

TEST(PatchFolderForm, EndsInOneSeparator)
{
    // A trailing backslash counts as a separator and is replaced, so "/a\\" gives "/a/" and not
    // two separators. The empty string gives the root, which is why callers have to refuse an
    // empty backup folder themselves.
    EXPECT_EQ(patchFolderForm(""), "/");
    EXPECT_EQ(patchFolderForm("/a"), "/a/");
    EXPECT_EQ(patchFolderForm("/a/"), "/a/");
    EXPECT_EQ(patchFolderForm("/a\\"), "/a/");
}

TEST(EnsureFolderPath, RootIsNoLevelAndEmptyFails)
{
    // The root has no level to make and succeeds, while an empty path names nothing and must fail
    // instead of passing as done.
    EXPECT_FALSE(files::ensureFolderPath(""));
    EXPECT_TRUE(files::ensureFolderPath("/"));
}

} // namespace
} // namespace kx
