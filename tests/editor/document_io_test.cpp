/*
 * Runs the document commands, from load and save to reload, open, new and the question about
 * unsaved changes, mostly against real files in a temporary folder. doc.pendingPath carries the
 * path into loadDocument() and saveDocument() and becomes doc.path when they succeed, so tests of
 * failures look for the old path, bytes or modifiedBalance. Scripted answers feed the prompts,
 * while messages, titles and commands are recorded for the checks. The read hook, the mapping
 * switch and the allocation limit are shared by the process, so a test that sets them must put
 * them back.
 */
#include "editor/document_io.h"
#include "fakes/test_editor.h"
#include "platform/byte_block.h"
#include "platform/file_bytes.h"
#include "platform/files.h"
#include "platform/read_ahead.h"
#include "shell/command_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kx {
namespace {

using test::TempDir;
using test::TestEditor;

// Compared as part of the whole message through openFailedFor(), or as a prefix where the reason
// is left open.
constexpr char kOpenFailed[] = "ファイルオープンに失敗しました。";

// The open-failed message: its specified first line, the file, the reason.
std::string openFailedFor(const std::string& path, const std::string& reason)
{
    return std::string(kOpenFailed) + "\r\n" + path + "\r\n" + reason;
}

// pendingPath is how a path reaches loadDocument(), which takes none as an argument.
void loadPath(TestEditor& t, const std::string& path)
{
    t.ed.doc.pendingPath = path;
    loadDocument(t.ed);
}

TEST(LoadDocument, ReadsTheFileAndResetsTheView)
{
    TempDir dir;
    std::string p = dir.write("a.bin", "hello");
    TestEditor t;
    // The view and the balance are disturbed first, so that a reset the load forgot would show.
    t.ed.view.caretRow = 3;
    t.ed.view.topRow = 2;
    t.ed.view.pane = PaneCharacter;
    t.ed.view.insertMode = true;
    t.ed.doc.modifiedBalance = 4;
    loadPath(t, p);
    EXPECT_EQ(t.bytes(), std::vector<std::uint8_t>({'h', 'e', 'l', 'l', 'o'}));
    // The block is exactly the file's 5 bytes; a load adds no headroom.
    EXPECT_EQ(t.ed.doc.capacity(), 5);
    EXPECT_EQ(t.ed.doc.path, p);
    EXPECT_EQ(t.ed.doc.pendingPath, "");
    EXPECT_EQ(t.ed.doc.initialDir, dir.path());
    EXPECT_EQ(t.ed.doc.modifiedBalance, 0);
    EXPECT_EQ(t.ed.view.caretOffset(), 0);
    EXPECT_EQ(t.ed.view.topRow, 0);
    EXPECT_EQ(t.ed.view.pane, 0);
    EXPECT_FALSE(t.ed.view.insertMode);
    EXPECT_EQ(t.shell.title(), "Kestrix - " + p);
    EXPECT_TRUE(t.shell.enabled(cmd::Reload));
    EXPECT_EQ(t.shell.recentFiles.back(), p);
    EXPECT_EQ(t.surface.paints.back(), 10);
    EXPECT_TRUE(t.prompts.messages.empty());
}

TEST(LoadDocument, TakesTheBytesReadAheadOnlyWhileTheFileIsTheSame)
{
    TempDir dir;
    const std::string p = dir.write("a.bin", "hello");
    {
        // Declared before the editor so that it outlives it, as the editor holds only a pointer.
        ReadAhead ahead(p);
        TestEditor t;
        t.ed.readAhead = &ahead;
        loadPath(t, p);
        EXPECT_EQ(t.bytes(), std::vector<std::uint8_t>({'h', 'e', 'l', 'l', 'o'}));
        EXPECT_EQ(t.ed.doc.path, p);
        EXPECT_EQ(t.ed.readAhead, nullptr); // used once
        EXPECT_TRUE(t.prompts.messages.empty());
    }
    {
        // Replaced after the read: the load reads the file it finds.
        ReadAhead ahead(p);
        // Waiting makes sure that the old content is what was read ahead; otherwise the read might
        // already find the new file.
        ahead.wait();
        const std::string other = dir.write("b.bin", "world!");
        // rename() puts another file under the same path, so the path alone cannot tell that the
        // held bytes are stale.
        ASSERT_EQ(std::rename(other.c_str(), p.c_str()), 0);
        TestEditor t;
        t.ed.readAhead = &ahead;
        loadPath(t, p);
        EXPECT_EQ(t.bytes(), std::vector<std::uint8_t>({'w', 'o', 'r', 'l', 'd', '!'}));
    }
    {
        // Removed after the read: the load reports it as ever.
        ReadAhead ahead(p);
        ahead.wait();
        ASSERT_EQ(::unlink(p.c_str()), 0);
        TestEditor t;
        t.ed.readAhead = &ahead;
        loadPath(t, p);
        EXPECT_EQ(t.ed.doc.length, 0);
        ASSERT_EQ(t.prompts.messages.size(), 1u);
        // rfind() from position 0 tests for a prefix, which leaves the path and the reason out of
        // this check.
        EXPECT_EQ(t.prompts.messages[0].text.rfind(kOpenFailed, 0), 0u);
    }
}

TEST(LoadDocument, EmptyFileHasLengthZeroAndAOneByteBlock)
{
    TempDir dir;
    TestEditor t;
    loadPath(t, dir.write("empty", ""));
    EXPECT_EQ(t.ed.doc.length, 0);
    // An empty document still has storage: length says how many bytes count, capacity how many the
    // block holds, here 0 and 1.
    EXPECT_EQ(t.ed.doc.capacity(), 1);
}

TEST(LoadDocument, FailureLeavesThePreviousDocumentAsItWas)
{
    TempDir dir;
    TestEditor t;
    loadPath(t, dir.write("first.bin", "abc"));
    t.ed.view.setCaretOffset(2);
    t.ed.doc.modifiedBalance = 1;
    // Only the count is set, with no record behind it; it is there to show whether a failed load
    // clears the journal.
    t.ed.journal.undo.count = 1;

    loadPath(t, dir.file("missing.bin"));
    loadPath(t, dir.path()); // a folder cannot be read as a file
    ASSERT_EQ(t.prompts.texts(),
              std::vector<std::string>({openFailedFor(dir.file("missing.bin"), "ファイルが見つかりません。"),
                                        openFailedFor(dir.path(), "フォルダーです。")}));
    EXPECT_EQ(t.prompts.messages[0].style, unsigned(MbIconError));
    EXPECT_EQ(t.bytes(), std::vector<std::uint8_t>({'a', 'b', 'c'}));
    EXPECT_EQ(t.ed.doc.path, dir.file("first.bin"));
    EXPECT_EQ(t.ed.view.caretOffset(), 2);
    EXPECT_EQ(t.ed.doc.modifiedBalance, 1);
    EXPECT_EQ(t.ed.journal.undo.count, 1);
}

TEST(LoadDocument, FailureInAnyPartOfTheReadLeavesThePreviousDocumentAsItWas)
{
    TempDir dir;
    // Three full parts and 100 bytes more, so that the read is split and does not end on a part's
    // border.
    std::string big(3 * files::kReadPart + 100, '\0');
    // The i / 4096 term sets neighbouring blocks apart. i * 7 alone repeats every 256 bytes, so
    // bytes 0 and 4096 would both be 0; with the term they are 0 and 1, and a block in its
    // neighbour's place shows.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 4096);
    const std::string bigPath = dir.write("big.bin", big);
    // A mapped file might not pass through the hooked reads at all.
    files::setFileMappingForTesting(false);
    std::mutex lock;
    std::vector<std::size_t> partOffsets;
    files::setReadHookForTesting([&](std::size_t offset, std::size_t) {
        // The lock lets the hook be called from several threads at once.
        std::lock_guard<std::mutex> hold(lock);
        partOffsets.push_back(offset);
        return true;
    });
    {
        TestEditor whole;
        // Nothing fails in this first pass. It checks that the parts join up correctly and
        // collects the offsets that the loop below fails one by one.
        loadPath(whole, bigPath);
        ASSERT_EQ(whole.ed.doc.length, std::int32_t(big.size()));
        EXPECT_TRUE(std::equal(big.begin(), big.end(), whole.ed.doc.bytes(),
                               [](char a, std::uint8_t b) { return std::uint8_t(a) == b; }));
    }
    // With no offsets collected, the loop below would pass without testing anything.
    ASSERT_FALSE(partOffsets.empty());
    for (std::size_t failing : partOffsets) {
        SCOPED_TRACE(failing);
        // The small file has a read at offset 0 too, so the hook that fails offset 0 must not be
        // in place while it loads.
        files::setReadHookForTesting({});
        TestEditor t;
        loadPath(t, dir.write("first.bin", "abc"));
        t.ed.view.setCaretOffset(2);
        t.ed.doc.modifiedBalance = 1;
        // Answering false makes the read at that one offset fail. Whatever the other parts do, the
        // load must show a single message and keep the old document.
        files::setReadHookForTesting([failing](std::size_t offset, std::size_t) { return offset != failing; });
        loadPath(t, bigPath);
        EXPECT_EQ(t.prompts.texts(),
                  std::vector<std::string>({openFailedFor(bigPath, "読み込み中にエラーが発生しました。")}));
        EXPECT_EQ(t.bytes(), std::vector<std::uint8_t>({'a', 'b', 'c'}));
        EXPECT_EQ(t.ed.doc.path, dir.file("first.bin"));
        EXPECT_EQ(t.ed.view.caretOffset(), 2);
        EXPECT_EQ(t.ed.doc.modifiedBalance, 1);
    }
    // Both settings outlive the test, so later loads need them put back.
    files::setReadHookForTesting({});
    files::setFileMappingForTesting(true);
}

TEST(LoadDocument, StorageThatCannotBeMadeIsReportedTwiceAndChangesNothing)
{
    TempDir dir;
    TestEditor t;
    loadPath(t, dir.write("first.bin", "abc"));
    // Set once the first document is loaded: 8 bytes are too few for the 64 of the next file.
    ByteBlock::setAllocationLimitForTesting(8);
    loadPath(t, dir.write("big.bin", std::string(64, 'x')));
    ByteBlock::setAllocationLimitForTesting(0);
    // The failed allocation reports first, then the load adds its own message with the file and
    // the reason.
    ASSERT_EQ(t.prompts.texts(),
              std::vector<std::string>(
                  {"メモリの確保に失敗しました。", openFailedFor(dir.file("big.bin"), "メモリが足りません。")}));
    EXPECT_EQ(t.prompts.messages[0].style, unsigned(MbOk));
    EXPECT_EQ(t.ed.doc.length, 3);
    EXPECT_EQ(t.ed.doc.path, dir.file("first.bin"));
}

TEST(LoadDocument, FileOf2GiBIsRefusedAsTooLargeNamingTheFile)
{
    TempDir dir;
    std::string p = dir.file("huge.bin");
    int fd = ::open(p.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The size is 2147483648, one more than a signed 32-bit length can hold. The cast comes before
    // the shift because 1 << 31 does not fit an int.
    ASSERT_EQ(::ftruncate(fd, off_t(1) << 31), 0); // sparse: costs no disk
    ::close(fd);
    TestEditor t;
    loadPath(t, dir.write("first.bin", "abc"));
    loadPath(t, p);
    EXPECT_EQ(
        t.prompts.texts(),
        std::vector<std::string>({openFailedFor(p, "ファイルが大きすぎます。開けるのは 2 GiB 未満のファイルです。")}));
    EXPECT_EQ(t.prompts.messages[0].style, unsigned(MbIconError));
    EXPECT_EQ(t.bytes(), std::vector<std::uint8_t>({'a', 'b', 'c'}));
    EXPECT_EQ(t.ed.doc.path, dir.file("first.bin"));
}

// Runs a load as an unprivileged user (root opens any file) and answers the
// texts it showed, one a line; nothing when the test cannot switch users.
std::optional<std::string> loadAsNobody(const std::string& path)
{
    // Switching users needs root; anyone else gets nullopt, and the caller skips its check.
    if (::geteuid() != 0)
        return std::nullopt;
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    // Giving up root cannot be taken back, so it happens in a child process and the test runner
    // keeps its rights.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // The group goes first: once the user is no longer root, setgid() would be refused. The
        // nonzero status tells the parent that no load was tried.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        TestEditor t;
        loadPath(t, path);
        // The texts go back through the pipe, since the child's memory is its own. It then leaves
        // through _exit(), so it neither runs the remaining tests nor flushes output buffers
        // inherited from the parent.
        for (const std::string& text : t.prompts.texts())
            (void)!::write(out[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string got;
    char buf[512];
    // read() returns 0 only when all write ends are closed, which is why the parent has closed its
    // own. Reading to the end before waitpid() also keeps the child from blocking on a full pipe.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        got.append(buf, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Covers a failed switch and a child that crashed. An empty string, by contrast, means that
    // the load ran and showed nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return got;
}

TEST(LoadDocument, AFailedOpenNamesTheFileAndTheSystemsReason)
{
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    dir.write("plain.bin", "x");
    // The message must tell these failures apart. A folder, a pipe and a device all exist but are
    // not regular files, and plain.bin/below uses a file as if it were a folder.
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.file("missing.bin"), "ファイルが見つかりません。"},
        {dir.path(), "フォルダーです。"},
        {fifo, "通常のファイルではありません。"},
        {"/dev/null", "通常のファイルではありません。"},
        {dir.file("plain.bin/below"), "パスの途中にフォルダーでないものがあります。"},
    };
    for (const Case& c : cases) {
        TestEditor t;
        loadPath(t, c.path);
        EXPECT_EQ(t.prompts.texts(), std::vector<std::string>({openFailedFor(c.path, c.reason)})) << c.path;
        EXPECT_EQ(t.ed.doc.path, "") << c.path;
    }

    const std::string secret = dir.write("secret.bin", "x");
    // Others may enter the folder, so the file's own 0600 is what denies access.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    const auto asNobody = loadAsNobody(secret);
    // The table above has been checked by now; only the access check is skipped.
    if (!asNobody)
        GTEST_SKIP() << "no other user to open the file as";
    EXPECT_EQ(*asNobody, openFailedFor(secret, "アクセス権がありません。"));
}

TEST(LoadDocument, PatchFilesOpenThePatchWindowWhenDirectExecutionIsOn)
{
    TempDir dir;
    // The extension must count as a patch file whatever the case of its letters.
    std::string p = dir.write("x.PaT", "data");
    TestEditor on;
    on.ed.flags.set(status::PatDirectExecute, true);
    loadPath(on, p);
    // The command is posted rather than run: the document stays empty and the path stays in
    // pendingPath for whatever handles the command.
    EXPECT_EQ(on.shell.postedCommands, std::vector<int>({cmd::PatchApply}));
    EXPECT_EQ(on.ed.doc.length, 0);
    EXPECT_EQ(on.ed.doc.pendingPath, p);

    // With the setting off the same file loads as plain data, all 4 bytes.
    TestEditor off;
    off.ed.flags.set(status::PatDirectExecute, false);
    loadPath(off, p);
    EXPECT_TRUE(off.shell.postedCommands.empty());
    EXPECT_EQ(off.ed.doc.length, 4);
}

TEST(LoadDocument, OpensEditProhibitedWhenTheSettingSaysSo)
{
    TempDir dir;
    std::string p = dir.write("a.bin", "abc");
    TestEditor t;
    t.ed.flags.set(status::OpenEditProhibited, true);
    loadPath(t, p);
    EXPECT_TRUE(t.ed.doc.editProhibited);
    EXPECT_TRUE(t.shell.checks[cmd::EditProhibit]);

    // With the setting off the load does not lift a prohibition already in force; the setting can
    // only add one.
    TestEditor keep;
    keep.ed.flags.set(status::OpenEditProhibited, false);
    keep.ed.doc.editProhibited = true;
    loadPath(keep, p);
    EXPECT_TRUE(keep.ed.doc.editProhibited); // left as it was
}

TEST(LoadDocument, ReplacesAnOldSectionMap)
{
    TempDir dir;
    TestEditor t;
    // Stands for the map of an earlier document. The new file begins with MZ but has only zeros
    // after it, with no PE header to follow, so the count must end at -1 and not stay at 1.
    t.ed.doc.sectionMap.sectionCount = 1;
    std::string mzOnly = "MZ" + std::string(100, '\0');
    loadPath(t, dir.write("mz.bin", mzOnly));
    EXPECT_EQ(t.ed.doc.sectionMap.sectionCount, -1);
}

TEST(LoadDocument, AFifoIsRefusedWithoutWaitingForAWriter)
{
    TempDir dir;
    TestEditor t;
    loadPath(t, dir.write("first.bin", "abc"));
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Nobody opens the other end, so a plain blocking open for reading would wait forever and hang
    // the test here.
    loadPath(t, fifo);
    EXPECT_EQ(t.prompts.texts(), std::vector<std::string>({openFailedFor(fifo, "通常のファイルではありません。")}));
    EXPECT_EQ(t.ed.doc.path, dir.file("first.bin"));
    EXPECT_EQ(t.bytes(), std::vector<std::uint8_t>({'a', 'b', 'c'}));
}

TEST(SaveDocument, WritesTheBytesAndMarksTheDocumentClean)
{
    TempDir dir;
    TestEditor t;
    t.setBytes("xyz");
    // Two edits away from clean: the save must set the balance to 0, not merely count one back.
    t.ed.doc.modifiedBalance = 2;
    t.ed.doc.pendingPath = dir.file("out.bin");
    saveDocument(t.ed, true);
    EXPECT_EQ(test::readFile(dir.file("out.bin")), "xyz");
    EXPECT_EQ(t.ed.doc.path, dir.file("out.bin"));
    EXPECT_EQ(t.ed.doc.modifiedBalance, 0);
    EXPECT_EQ(t.ed.doc.initialDir, dir.path());
    EXPECT_EQ(t.shell.title(), "Kestrix - " + dir.file("out.bin"));
    EXPECT_TRUE(t.shell.enabled(cmd::Reload));
    EXPECT_EQ(t.shell.recentFiles.back(), dir.file("out.bin"));
}

TEST(SaveDocument, WithoutTitleUpdateLeavesTheTitleAlone)
{
    TempDir dir;
    TestEditor t;
    t.ed.doc.pendingPath = dir.file("e.bin");
    // The document is still empty, so the save must leave a file of 0 bytes.
    saveDocument(t.ed, false);
    EXPECT_TRUE(t.shell.titles.empty());
    EXPECT_EQ(test::readFile(dir.file("e.bin")), "");
}

TEST(SaveDocument, ReplacesTheFileKeepingItsPermissions)
{
    TempDir dir;
    // Longer than the new content, so that a leftover tail would show.
    std::string p = dir.write("keep.bin", "old contents that are longer");
    ::chmod(p.c_str(), 0640);
    TestEditor t;
    t.setBytes("new");
    t.ed.doc.pendingPath = p;
    saveDocument(t.ed, true);
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits. A new file put in the old one's
    // place would not get 0640 by itself.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(test::readFile(p), "new");
}

TEST(SaveDocument, WritesInPlaceWhenTheFileHasSeveralLinks)
{
    TempDir dir;
    std::string p = dir.write("a.bin", "old");
    std::string link = dir.file("b.bin");
    // Two names for one file. Putting a new file in place of a.bin would leave b.bin with the old
    // content, so the check reads through the second name.
    ASSERT_EQ(::link(p.c_str(), link.c_str()), 0);
    TestEditor t;
    t.setBytes("fresh");
    t.ed.doc.pendingPath = p;
    saveDocument(t.ed, true);
    EXPECT_EQ(test::readFile(link), "fresh");
}

// A loaded document may still share its pages with the file: writing the
// file in place from those very pages must neither tear it nor change them,
// and a save over the file lets it go (its disk space is not held by us);
// a save under another name leaves the file's pages shared.
TEST(SaveDocument, ALoadedDocumentSavedOverItsOwnFileKeepsItsBytesAndLetsTheFileGo)
{
    enum class Save { InPlace, Replacing, UnderAnotherName };
    for (const Save how : {Save::InPlace, Save::Replacing, Save::UnderAnotherName}) {
        SCOPED_TRACE(int(how));
        TempDir dir;
        // 20490 bytes: five blocks of 4096 and a partial one.
        std::string content(5 * 4096 + 10, 'o');
        const std::string p = dir.write("a.bin", content);
        // The second link is what makes the save write in place.
        if (how == Save::InPlace) {
            ASSERT_EQ(::link(p.c_str(), dir.file("twin.bin").c_str()), 0);
        }
        TestEditor t;
        loadPath(t, p);
        ASSERT_EQ(t.ed.doc.length, std::int32_t(content.size()));
        // Taken as found, not required: the load may or may not have mapped the file, and the
        // check after the save builds on this value.
        const bool mapped = t.ed.doc.storage.mapsFile();
        // Changes the document in its second block only; the file keeps its o there until a save.
        t.ed.doc.bytes()[4096] = 'N';
        const std::string target = how == Save::UnderAnotherName ? dir.file("b.bin") : p;
        t.ed.doc.pendingPath = target;
        ASSERT_TRUE(saveDocument(t.ed, true));
        std::string saved = content;
        saved[4096] = 'N';
        EXPECT_EQ(test::readFile(target), saved);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.ed.doc.bytes()), saved.size()), saved);
        // Saving over its own file must end the mapping whichever way it is written; under another
        // name the mapping stays as it was.
        EXPECT_EQ(t.ed.doc.storage.mapsFile(), mapped && how == Save::UnderAnotherName);
        // The loaded file must not have picked up the edit through the shared pages.
        if (how == Save::UnderAnotherName) {
            EXPECT_EQ(test::readFile(p), content);
        }
    }
}

TEST(SaveDocument, ThroughASymbolicLinkReplacesTheFileItNames)
{
    TempDir dir;
    std::string target = dir.write("target.bin", "old");
    std::string link = dir.file("link.bin");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    TestEditor t;
    t.setBytes("via link");
    t.ed.doc.pendingPath = link;
    saveDocument(t.ed, true);
    struct stat st {};
    // lstat() looks at the link itself; stat() would follow it and describe the target.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(test::readFile(target), "via link");
    // The document goes on under the link's name, not the target's.
    EXPECT_EQ(t.ed.doc.path, link);

    // A link that names nothing is not replaced by a file.
    std::string dangling = dir.file("dangling.bin");
    // The folder named gone does not exist, so the save cannot create the target either and has to
    // fail.
    ASSERT_EQ(::symlink(dir.file("gone/x.bin").c_str(), dangling.c_str()), 0);
    t.ed.doc.pendingPath = dangling;
    saveDocument(t.ed, true);
    EXPECT_EQ(t.prompts.texts(), std::vector<std::string>({"ファイルセーブに失敗しました。"}));
    ASSERT_EQ(::lstat(dangling.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(SaveDocument, FailureKeepsTheOldFileAndTheDocumentState)
{
    TempDir dir;
    std::string p = dir.write("ro.bin", "original");
    ::chmod(p.c_str(), 0444);
    TestEditor t;
    t.setBytes("changed");
    // A path that differs from the target shows that a failed save does not take over pendingPath.
    t.ed.doc.path = dir.file("other.bin");
    t.ed.doc.modifiedBalance = 1;
    t.ed.doc.pendingPath = p;
    saveDocument(t.ed, true);
    EXPECT_EQ(t.prompts.texts(), std::vector<std::string>({"ファイルセーブに失敗しました。"}));
    EXPECT_EQ(t.prompts.messages[0].style, unsigned(MbIconError));
    EXPECT_EQ(test::readFile(p), "original");
    EXPECT_EQ(t.ed.doc.path, dir.file("other.bin"));
    EXPECT_EQ(t.ed.doc.modifiedBalance, 1);

    // A missing folder must be reported like a read-only file, with one more message.
    t.ed.doc.pendingPath = dir.file("no/such/folder/x.bin");
    saveDocument(t.ed, true);
    EXPECT_EQ(t.prompts.messages.size(), 2u);
}

TEST(SaveDocument, ReadOnlyFileIsNeverWrittenHoweverItIsLinked)
{
    // The link count decides how the file is written, so both ways must respect the mode.
    // Replacing needs the closer look: a rename needs rights to the folder, not to the old file,
    // and could succeed over a 0444 file.
    struct Case {
        const char* what;
        bool hardLinked;
    } cases[] = {{"one link", false}, {"two links", true}};
    for (const Case& c : cases) {
        TempDir dir;
        std::string p = dir.write("ro.bin", "original");
        if (c.hardLinked) {
            ASSERT_EQ(::link(p.c_str(), dir.file("twin.bin").c_str()), 0) << c.what;
        }
        ::chmod(p.c_str(), 0444);
        TestEditor t;
        t.setBytes("changed");
        t.ed.doc.pendingPath = p;
        saveDocument(t.ed, true);
        EXPECT_EQ(t.prompts.texts(), std::vector<std::string>({"ファイルセーブに失敗しました。"})) << c.what;
        EXPECT_EQ(test::readFile(p), "original") << c.what;
    }
}

TEST(SaveDocument, AFileReplacedByAFifoIsNotWrittenAndTheSaveFails)
{
    TempDir dir;
    TestEditor t;
    const std::string p = dir.write("f.bin", "old");
    loadPath(t, p);
    t.setBytes("new");
    t.ed.doc.modifiedBalance = 1;
    ASSERT_EQ(::unlink(p.c_str()), 0);
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
    // Answers the question about overwriting, which saveCommand() asks before it writes; the
    // failure is therefore the last message.
    t.prompts.answers = {Answer::Ok};
    saveCommand(t.ed);
    EXPECT_EQ(t.prompts.texts().back(), "ファイルセーブに失敗しました。");
    struct stat st {};
    // lstat() only inspects the path. Finding a pipe there shows that it was not replaced by a
    // regular file either.
    ASSERT_EQ(::lstat(p.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(t.ed.doc.modifiedBalance, 1);
}

TEST(PromptSaveChanges, AnswersAndVerbs)
{
    // No goes on without saving, and Cancel stops the command. With a path the text names the file
    // and changes with the verb; the untitled row expects a question with neither.
    struct Case {
        SaveVerb verb;
        std::string path;
        Answer answer;
        bool proceeds;
        std::string text;
    } cases[] = {
        {SaveVerb::New, "/d/f.bin", Answer::No, true,
         "/d/f.bin は更新されています。\r\n新規作成する前に保存しますか？"},
        {SaveVerb::Open, "/d/f.bin", Answer::Cancel, false,
         "/d/f.bin は更新されています。\r\n別のファイルを開く前に保存しますか？"},
        {SaveVerb::Exit, "/d/f.bin", Answer::No, true, "/d/f.bin は更新されています。\r\n終了する前に保存しますか？"},
        {SaveVerb::Exit, "", Answer::Cancel, false, "現在の編集内容をファイルに保存しますか？"},
    };
    for (const auto& c : cases) {
        TestEditor t;
        t.ed.doc.path = c.path;
        t.ed.doc.modifiedBalance = 1;
        t.prompts.answers = {c.answer};
        EXPECT_EQ(promptSaveChanges(t.ed, c.verb), c.proceeds) << c.text;
        ASSERT_EQ(t.prompts.messages.size(), 1u);
        EXPECT_EQ(t.prompts.messages[0].text, c.text);
        EXPECT_EQ(t.prompts.messages[0].style, unsigned(MbIconWarning | MbYesNoCancel));
    }
}

TEST(PromptSaveChanges, CleanDocumentProceedsWithoutAsking)
{
    // A new editor has a balance of 0, which counts as clean.
    TestEditor t;
    EXPECT_TRUE(promptSaveChanges(t.ed, SaveVerb::Exit));
    EXPECT_TRUE(t.prompts.messages.empty());
}

TEST(PromptSaveChanges, YesSavesThroughTheDialogAndCancellingItAborts)
{
    TempDir dir;
    TestEditor t;
    t.setBytes("abc");
    t.ed.doc.path = dir.file("orig.bin");
    t.ed.doc.modifiedBalance = 1;
    t.prompts.answers = {Answer::Yes};
    // nullopt is a cancelled dialog. Yes without a name saves nothing, so the caller must be told
    // to stop or the edits would be lost.
    t.prompts.fileAnswers = {std::nullopt};
    EXPECT_FALSE(promptSaveChanges(t.ed, SaveVerb::New));
    ASSERT_EQ(t.prompts.fileRequests.size(), 1u);
    EXPECT_TRUE(t.prompts.fileRequests[0].forSave);
    EXPECT_EQ(t.prompts.fileRequests[0].initialName, "orig.bin"); // starts on its file name

    t.prompts.answers = {Answer::Yes};
    t.prompts.fileAnswers = {dir.file("saved.bin")};
    EXPECT_TRUE(promptSaveChanges(t.ed, SaveVerb::Open));
    EXPECT_EQ(test::readFile(dir.file("saved.bin")), "abc");
    EXPECT_TRUE(t.shell.titles.empty()); // saved without a title update
}

TEST(PromptSaveChanges, YesWithASaveThatFailsAbortsAndKeepsTheEdits)
{
    TempDir dir;
    TestEditor t;
    t.setBytes("abc");
    t.ed.doc.path = dir.file("orig.bin");
    t.ed.doc.modifiedBalance = 1;
    // The rounds share one editor: the balance must still be 1 after each failure, or the next
    // verb would not ask at all.
    for (SaveVerb verb : {SaveVerb::New, SaveVerb::Open, SaveVerb::Exit}) {
        t.prompts.answers = {Answer::Yes};
        t.prompts.fileAnswers = {dir.file("no/such/folder/x.bin")};
        EXPECT_FALSE(promptSaveChanges(t.ed, verb));
        EXPECT_EQ(t.prompts.texts().back(), "ファイルセーブに失敗しました。");
        EXPECT_EQ(t.ed.doc.modifiedBalance, 1);
        EXPECT_EQ(t.ed.doc.path, dir.file("orig.bin"));
    }
}

TEST(AskFileName, OffersTheOneFilterFromTheInitialFolder)
{
    TestEditor t;
    t.ed.doc.initialDir = "/start";
    t.ed.doc.path = "/start/doc.bin";
    t.prompts.fileAnswers = {std::string("/start/other.bin")};
    EXPECT_TRUE(askFileName(t.ed, false));
    // The open dialog starts without a name although the document has one; the save dialog is the
    // one that suggests it.
    const FileDialogRequest& r = t.prompts.fileRequests[0];
    EXPECT_FALSE(r.forSave);
    EXPECT_EQ(r.initialDir, "/start");
    EXPECT_EQ(r.initialName, "");
    EXPECT_EQ(r.filterText, "すべてのﾌｧｲﾙ (*.*)");
    EXPECT_EQ(t.ed.doc.pendingPath, "/start/other.bin");

    // No scripted answer is left, so this dialog counts as cancelled. The path from the first call
    // must be cleared, or a later load or save could pick it up.
    EXPECT_FALSE(askFileName(t.ed, true));
    EXPECT_EQ(t.ed.doc.pendingPath, "");
}

TEST(AskFileName, SaveDialogStaysOpenOnAReadOnlyFile)
{
    TempDir dir;
    std::string ro = dir.write("ro.bin", "x");
    ::chmod(ro.c_str(), 0444);
    TestEditor t;
    t.setBytes("data");
    // The first name is turned down while the dialog stays open, and the second is taken in the
    // same call to saveAsCommand().
    t.prompts.fileAnswers = {ro, dir.file("ok.bin")};
    saveAsCommand(t.ed);
    EXPECT_EQ(t.prompts.refusedInDialog, std::vector<std::string>({ro}));
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_EQ(t.prompts.messages[0].owner, Owner::SaveDialog);
    EXPECT_EQ(
        t.prompts.messages[0].text,
        ro +
            "\r\nこのファイルは読み取り専用属性が設定されています。\r\n上書き保存する場合は、読み取り専用属性を外してください。");
    EXPECT_EQ(test::readFile(dir.file("ok.bin")), "data");
    EXPECT_EQ(test::readFile(ro), "x");
}

TEST(AskFileName, SaveDialogStartsBesideANameWithABackslash)
{
    TempDir dir;
    TestEditor t;
    // A backslash is an ordinary character in a POSIX file name. Treating it as a separator would
    // cut the name down to b.bin and give the wrong folder.
    const std::string p = dir.write("a\\b.bin", "x");
    loadPath(t, p);
    EXPECT_EQ(t.ed.doc.initialDir, dir.path());
    saveAsCommand(t.ed); // the scripted dialog is cancelled
    ASSERT_EQ(t.prompts.fileRequests.size(), 1u);
    EXPECT_EQ(t.prompts.fileRequests[0].initialDir, dir.path());
    EXPECT_EQ(t.prompts.fileRequests[0].initialName, "a\\b.bin");
}

TEST(SaveCommand, AsksBeforeOverwritingAndOnlyWarnsOnReadOnly)
{
    TempDir dir;
    std::string p = dir.write("f.bin", "old");
    TestEditor t;
    t.setBytes("new");
    t.ed.doc.path = p;
    t.prompts.answers = {Answer::Cancel};
    // The test sets only path: saveCommand() finds its target there, and Cancel must leave the
    // file alone.
    saveCommand(t.ed);
    EXPECT_EQ(t.prompts.messages.back().text, p + " に上書き保存しますか？");
    EXPECT_EQ(t.prompts.messages.back().style, unsigned(MbIconWarning | MbOkCancel));
    EXPECT_EQ(test::readFile(p), "old");

    t.prompts.answers = {Answer::Ok};
    saveCommand(t.ed);
    EXPECT_EQ(test::readFile(p), "new");

    ::chmod(p.c_str(), 0444);
    t.setBytes("newer");
    saveCommand(t.ed);
    // The two calls before asked one question each, so a total of 3 means a single message for
    // this one.
    EXPECT_EQ(t.prompts.messages.size(), 3u); // the warning only, no question
    EXPECT_EQ(t.prompts.messages.back().style, unsigned(MbIconWarning));
    EXPECT_EQ(test::readFile(p), "new");
}

TEST(SaveCommand, UntitledDocumentAsksForAName)
{
    TempDir dir;
    TestEditor t;
    t.setBytes("u");
    t.prompts.fileAnswers = {dir.file("named.bin")};
    saveCommand(t.ed);
    // A name chosen in the dialog is not followed by the question about overwriting.
    EXPECT_TRUE(t.prompts.messages.empty());
    EXPECT_EQ(test::readFile(dir.file("named.bin")), "u");
    EXPECT_EQ(t.ed.doc.path, dir.file("named.bin"));
}

TEST(ReloadCommand, AsksAndReloadsOrReportsAMissingFile)
{
    TempDir dir;
    std::string p = dir.write("r.bin", "disk");
    TestEditor t;
    t.ed.doc.pendingPath = p;
    loadDocument(t.ed);
    t.setBytes("edited");
    t.ed.doc.modifiedBalance = 1;

    t.prompts.answers = {Answer::No};
    reloadDocument(t.ed);
    EXPECT_EQ(t.prompts.messages.back().text, p + " を再読み込みしますか？");
    EXPECT_EQ(t.prompts.messages.back().style, unsigned(MbIconWarning | MbYesNo));
    // No keeps the 6 edited bytes instead of the 4 on disk.
    EXPECT_EQ(t.ed.doc.length, 6);

    t.prompts.answers = {Answer::Yes};
    // Yes drops the unsaved edits without a separate question about saving them, and the balance
    // goes back to 0.
    reloadDocument(t.ed);
    EXPECT_EQ(t.bytes(), std::vector<std::uint8_t>({'d', 'i', 's', 'k'}));
    EXPECT_EQ(t.ed.doc.modifiedBalance, 0);

    ::unlink(p.c_str());
    // No answer is scripted for this call: the missing file is reported, and the 4 bytes loaded
    // last stay.
    reloadDocument(t.ed);
    EXPECT_EQ(t.prompts.messages.back().text, p + "\r\nこのファイルは存在しません。");
    EXPECT_EQ(t.ed.doc.length, 4);
}

TEST(OpenCommand, AsksToSaveThenRunsTheOpenDialogAndLoads)
{
    TempDir dir;
    std::string p = dir.write("next.bin", "next");
    TestEditor t;
    t.setBytes("edited");
    t.ed.doc.modifiedBalance = 1;
    t.ed.doc.initialDir = dir.path();

    // Cancel at the unsaved edits must stop the command before the file dialog appears.
    t.prompts.answers = {Answer::Cancel};
    openDocument(t.ed);
    EXPECT_TRUE(t.prompts.fileRequests.empty());
    EXPECT_EQ(t.ed.doc.length, 6);

    // No gives up the edits, so the dialog opens and the chosen file replaces them.
    t.prompts.answers = {Answer::No};
    t.prompts.fileAnswers = {p};
    openDocument(t.ed);
    ASSERT_EQ(t.prompts.fileRequests.size(), 1u);
    EXPECT_FALSE(t.prompts.fileRequests[0].forSave);
    EXPECT_EQ(t.prompts.fileRequests[0].initialDir, dir.path());
    EXPECT_EQ(t.ed.doc.path, p);
    EXPECT_EQ(t.bytes(), std::vector<std::uint8_t>({'n', 'e', 'x', 't'}));
}

TEST(NewCommand, EmptiesTheDocumentAndLiftsEditProhibition)
{
    TempDir dir;
    TestEditor t;
    t.ed.doc.pendingPath = dir.write("a.bin", "abc");
    loadDocument(t.ed);
    // Both values are left over from the loaded document and must not carry over into the new one.
    t.ed.doc.editProhibited = true;
    t.ed.doc.sectionMap.sectionCount = 1;
    newDocument(t.ed);
    EXPECT_EQ(t.ed.doc.length, 0);
    EXPECT_EQ(t.ed.doc.path, "");
    EXPECT_EQ(t.ed.doc.capacity(), 3); // the block keeps its size
    EXPECT_FALSE(t.ed.doc.editProhibited);
    EXPECT_FALSE(t.ed.doc.sectionMap.exists());
    EXPECT_EQ(t.shell.title(), "Kestrix");
    // Without a path there is nothing to reload.
    EXPECT_FALSE(t.shell.enabled(cmd::Reload));
}

TEST(AdjustModified, MarksTheTitleOnlyWhenCrossingZero)
{
    TestEditor t;
    t.ed.doc.path = "/d/a.bin";
    // The title changes on the steps 0 to 1, 1 to 0, 0 to -1 and -1 to 0. The step from 1 to 2
    // keeps the mark, which is why titles still has one entry after it.
    adjustModified(t.ed, +1);
    EXPECT_EQ(t.shell.title(), "Kestrix - /d/a.bin *");
    adjustModified(t.ed, +1);
    EXPECT_EQ(t.shell.titles.size(), 1u);
    adjustModified(t.ed, -1);
    adjustModified(t.ed, -1);
    EXPECT_EQ(t.shell.title(), "Kestrix - /d/a.bin");
    // An undo past the saved state marks it again; the redo back clears it.
    adjustModified(t.ed, -1);
    EXPECT_EQ(t.shell.title(), "Kestrix - /d/a.bin *");
    adjustModified(t.ed, +1);
    EXPECT_EQ(t.shell.title(), "Kestrix - /d/a.bin");

    TestEditor untitled;
    adjustModified(untitled.ed, +1);
    EXPECT_EQ(untitled.shell.title(), "Kestrix *");
}

} // namespace
} // namespace kx
