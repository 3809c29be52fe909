/*
 * Exercises file access on real temporary folders, above all saves that fail or are killed midway.
 * An ordinary save writes a temporary file that then takes the old one's place; a file with a
 * second hard link, or in a folder that takes no new file, is written in place while a copy of its
 * old bytes is kept. Hooks report the stage a save has reached and can make it fail there. For the
 * killed saves a forked child does the saving, and the parent kills it and then examines what is
 * left on disk.
 */
#include "platform/files.h"

#include "fakes/save_support.h"
#include "fakes/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kx {
namespace {

using test::CacheHome;
using test::namesIn;
using test::namesStartingWith;
using test::pattern;
using test::save;
using test::SaveHook;
using test::TempDir;
namespace fs = std::filesystem;

// Keeps a read hook installed for one scope, so a hook that captures a test's locals by reference
// does not outlive them. The destructor installs an empty hook, not the previous one, so two of
// these must not overlap.
class ReadHook {
public:
    explicit ReadHook(std::function<bool(std::size_t, std::size_t)> hook)
    {
        files::setReadHookForTesting(std::move(hook));
    }
    ~ReadHook() { files::setReadHookForTesting({}); }
};

TEST(ReadFullyInParts, PartsTileTheFileAndTheBytesArriveExactly)
{
    TempDir dir;
    // The 12345 bytes beyond three times kReadPart catch a reader that handles whole parts and
    // loses the tail.
    const std::string data = pattern(3 * files::kReadPart + 12345, 'q');
    const std::string path = dir.write("big.bin", data);
    std::mutex lock;
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    ReadHook hook([&](std::size_t offset, std::size_t size) {
        // Parts may be read on several threads at once, so the shared vector needs the lock.
        std::lock_guard<std::mutex> hold(lock);
        parts.emplace_back(offset, size);
        return true;
    });
    files::UniqueFd fd = files::openRegularFile(path, O_RDONLY);
    std::string got(data.size(), '\0');
    ASSERT_TRUE(files::readFullyInParts(fd.get(), reinterpret_cast<std::uint8_t*>(got.data()), got.size()));
    EXPECT_TRUE(got == data);
    // Parts may be reported in any order. Once sorted, each has to start where the one before it
    // ended, which rules out gaps and overlaps alike: (0, 4) and (4, 2) take next from 0 to 4 to
    // 6.
    std::sort(parts.begin(), parts.end());
    std::size_t next = 0;
    for (const auto& [offset, size] : parts) {
        EXPECT_EQ(offset, next);
        next = offset + size;
    }
    EXPECT_EQ(next, data.size());
    // With a single hardware thread, or when the count is unknown and comes back as 0, one part
    // for the whole file is accepted too.
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(parts.size(), 1u);
    }

    // A file shorter than the size asked for fails, whichever part meets its end.
    std::string more(data.size() + 1, '\0');
    EXPECT_FALSE(files::readFullyInParts(fd.get(), reinterpret_cast<std::uint8_t*>(more.data()), more.size()));
}

TEST(UniqueFd, ClosesWhatItOwnsAndHandsItOnWhenMoved)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[1]);
    // Declared outside the block so that fd, already moved from, is destroyed while the descriptor
    // still has to stay open.
    files::UniqueFd moved;
    {
        files::UniqueFd fd(pipeEnds[0]);
        moved = std::move(fd);
        EXPECT_FALSE(fd.valid());
    }
    EXPECT_NE(::fcntl(pipeEnds[0], F_GETFD), -1); // the moved-to owner still holds it
    moved.reset();
    // This has to follow the reset directly: the next descriptor opened could get the same number
    // and make it look open.
    EXPECT_EQ(::fcntl(pipeEnds[0], F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
}

TEST(OpenRegularFile, RefusesWhatIsNoRegularFileWithoutBlocking)
{
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO read-only normally waits for a writer, so a plain open would hang on the
    // first path.
    for (const std::string& p : {fifo, dir.path(), std::string("/dev/null"), dir.file("missing")}) {
        EXPECT_FALSE(files::openRegularFile(p, O_RDONLY)) << p;
        EXPECT_FALSE(files::openRegularFile(p, O_RDWR)) << p;
    }
    struct stat st {};
    files::UniqueFd fd = files::openRegularFile(dir.write("f.bin", "abc"), O_RDONLY, &st);
    ASSERT_TRUE(fd);
    EXPECT_EQ(st.st_size, 3);
    // Whatever flag kept the open from blocking, the descriptor handed back has to be an ordinary
    // blocking one.
    EXPECT_EQ(::fcntl(fd.get(), F_GETFL) & O_NONBLOCK, 0);
}

TEST(EnsureFolderPath, MakesEveryLevelWithItsModeAndStopsAtAFile)
{
    TempDir dir;
    // The doubled slash leaves an empty level between a and b that has to be passed over.
    const std::string deep = dir.file("a//b/c");
    ASSERT_TRUE(files::ensureFolderPath(deep, 0700));
    struct stat st {};
    // Looks at a level made on the way, not at the last one, since the mode has to reach them all.
    // 0700 has no group or other bits, so a usual umask such as 022 leaves it unchanged.
    ASSERT_EQ(::stat(dir.file("a/b").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(files::ensureFolderPath(deep)); // existing levels are fine
    dir.write("file", "x");
    EXPECT_FALSE(files::ensureFolderPath(dir.file("file")));
    EXPECT_FALSE(files::ensureFolderPath(dir.file("file/below")));
    EXPECT_FALSE(fs::exists(dir.file("file/below")));
    EXPECT_FALSE(files::ensureFolderPath(""));
}

TEST(FillTemporaryName, FillsOnlyTheTrailingSixWithLettersAndDigits)
{
    const std::string pattern = files::decoratedName(".", "data.bin", ".kestrix-part");
    ASSERT_EQ(pattern.substr(pattern.size() - 7), "-XXXXXX");
    std::string first = pattern;
    files::fillTemporaryName(first);
    ASSERT_EQ(first.size(), pattern.size());
    EXPECT_EQ(first.substr(0, pattern.size() - 6), pattern.substr(0, pattern.size() - 6));
    const std::string tail = first.substr(pattern.size() - 6);
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    EXPECT_TRUE(std::all_of(tail.begin(), tail.end(), [](char c) { return std::isalnum((unsigned char)c) != 0; }))
        << tail;
    // Filling again, even over a filled name, picks anew: two fills in a row
    // that agree in all of 62^6 choices would mean the letters are not fresh.
    std::string second = first;
    files::fillTemporaryName(second);
    EXPECT_EQ(second.substr(0, pattern.size() - 6), pattern.substr(0, pattern.size() - 6));
    EXPECT_NE(second, first);
}

TEST(ReadAndWriteAt, WholeRangesAtAPositionAndTheEndIsAFailure)
{
    TempDir dir;
    files::UniqueFd fd(::open(dir.write("f.bin", "0123456789").c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(fd);
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    // Three bytes at position 4 turn 0123456789 into 0123abc789, so six bytes from position 2 read
    // 23abc7.
    ASSERT_TRUE(files::writeFullyAt(fd.get(), abc, 3, 4));
    std::uint8_t got[6] = {};
    ASSERT_TRUE(files::readFullyAt(fd.get(), got, 6, 2));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 6), "23abc7");
    EXPECT_FALSE(files::readFullyAt(fd.get(), got, 6, 7)); // only three bytes are left
    EXPECT_EQ(files::readSome(fd.get(), got, 6), 6);       // the descriptor's own position did not move
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 6), "0123ab");
}

// A small file system of its own, so that a save can run out of space.
class FullDisk : public ::testing::Test {
protected:
    // The order of these members counts: mountPoint and cache take their paths from dir, and
    // cacheHome takes cache. They are destroyed in reverse, after TearDown, so the mount is
    // detached before the folder goes.
    TempDir dir;
    std::string mountPoint = dir.file("small");
    std::string cache = dir.file("cache");
    CacheHome cacheHome{cache};
    // TearDown runs even when SetUp skips the test, so it has to know whether there is anything to
    // unmount.
    bool mounted = false;

    void SetUp() override
    {
        fs::create_directories(mountPoint);
        // Mounting needs rights that an ordinary user lacks, so a refusal skips the test instead
        // of failing it.
        if (::mount("kestrix-test", mountPoint.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0)
            GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override
    {
        // MNT_DETACH takes the mount out of the tree at once, even if something on it is still in
        // use.
        if (mounted)
            ::umount2(mountPoint.c_str(), MNT_DETACH);
    }
};

TEST_F(FullDisk, ASaveWithNoSpaceLeftFailsAndLeavesTheFileWhole)
{
    // The disk holds 1 MiB. A file of 256 KiB leaves room for a copy of itself, one of 640 KiB
    // does not, as the two would need 1280 KiB. The new data is 2 MiB and fits in no case.
    struct Case {
        const char* what;
        std::size_t oldSize;
        bool hardLinked;
    } cases[] = {
        {"replaced through a temporary file", 256 << 10, false},
        {"in place, copy beside it", 256 << 10, true},
        {"in place, no room beside it for the copy", 640 << 10, true},
    };
    for (const Case& c : cases) {
        const std::string file = mountPoint + "/f.bin";
        const std::string old = pattern(c.oldSize, 'a');
        ASSERT_TRUE(save(file, old)) << c.what;
        if (c.hardLinked) {
            ASSERT_EQ(::link(file.c_str(), (mountPoint + "/twin.bin").c_str()), 0) << c.what;
        }
        const auto before = namesIn(mountPoint);

        EXPECT_FALSE(save(file, pattern(2 << 20, 'n'))) << c.what;
        EXPECT_EQ(test::readFile(file), old) << c.what;
        EXPECT_EQ(namesIn(mountPoint), before) << c.what; // no copy or temporary left
        // The cache lies outside the small disk and has room for the copy, but a failed save must
        // clear it away there too.
        EXPECT_TRUE(namesIn(cache + "/Kestrix").empty()) << c.what;
        if (c.hardLinked) {
            EXPECT_EQ(test::readFile(mountPoint + "/twin.bin"), old) << c.what;
        }
        // Both names have to go, because the space is freed with the last link and the next case
        // needs the disk empty.
        fs::remove(file);
        fs::remove(mountPoint + "/twin.bin");
    }
}

TEST(SaveInPlace, AFailureAtAnyStageLeavesTheOldBytes)
{
    // The old file has 6 MiB, so 10 MiB would grow it and 5 MiB would shrink it. Either way the
    // old length has to come back along with the old bytes.
    struct Case {
        const char* what;
        files::SaveStage failAt;
        std::size_t newSize;
    } cases[] = {
        {"copy kept", files::SaveStage::OldBytesKept, 10 << 20},
        {"new bytes half written, longer", files::SaveStage::NewBytesPartlyWritten, 10 << 20},
        {"new bytes half written, shorter", files::SaveStage::NewBytesPartlyWritten, 5 << 20},
    };
    for (const Case& c : cases) {
        TempDir dir;
        CacheHome cacheHome(dir.file("cache"));
        const std::string old = pattern(6 << 20, 'a');
        const std::string file = dir.write("f.bin", old);
        // The second link is what forces a save in place: a new file moved over f.bin would leave
        // twin.bin with the old bytes.
        ASSERT_EQ(::link(file.c_str(), dir.file("twin.bin").c_str()), 0);
        int seen = 0;
        // Answering false makes the save fail at that stage. The count shows that the stage was
        // really reached, so a save that fails for some other reason does not pass.
        SaveHook hook([&](files::SaveStage s) {
            if (s == c.failAt)
                ++seen;
            return s != c.failAt;
        });
        EXPECT_FALSE(save(file, pattern(c.newSize, 'n'))) << c.what;
        EXPECT_EQ(seen, 1) << c.what;
        EXPECT_TRUE(test::readFile(file) == old) << c.what;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>({"f.bin", "twin.bin"})) << c.what;
    }
}

TEST(SaveInPlace, SucceedsThroughEveryLinkAndLeavesNoCopy)
{
    TempDir dir;
    CacheHome cacheHome(dir.file("cache"));
    const std::string file = dir.write("f.bin", pattern(6 << 20, 'a'));
    ASSERT_EQ(::link(file.c_str(), dir.file("twin.bin").c_str()), 0);
    // The sizes go from 6 MiB up to 9 MiB, then down to 3 bytes and to none, so the file has to be
    // both grown and cut.
    for (std::size_t size : {std::size_t(9) << 20, std::size_t(3), std::size_t(0)}) {
        const std::string now = pattern(size, 'n');
        ASSERT_TRUE(save(file, now)) << size;
        EXPECT_TRUE(test::readFile(dir.file("twin.bin")) == now) << size;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>({"f.bin", "twin.bin"})) << size;
    }
}

TEST(SaveWholeFile, AFileWithTheLongestNameIsSavedEitherWay)
{
    // At 255 bytes the name has no room for a prefix or suffix, so a temporary or kept copy has to
    // get a shortened one.
    std::string name;
    for (int i = 0; i < 85; ++i)
        name += "\xE6\x97\xA5"; // 255 bytes, the longest name there is
    for (bool hardLinked : {false, true}) {
        TempDir dir;
        CacheHome cacheHome(dir.file("cache"));
        const std::string file = dir.write(name, "old");
        if (hardLinked) {
            ASSERT_EQ(::link(file.c_str(), dir.file("twin").c_str()), 0);
        }
        EXPECT_TRUE(save(file, "new")) << hardLinked;
        EXPECT_EQ(test::readFile(file), "new") << hardLinked;
        EXPECT_EQ(namesIn(dir.path()).size(), hardLinked ? 2u : 1u) << hardLinked;
    }
}

// Runs a save in a child that is killed at `stage`. As `user` (when not 0)
// the child saves without the rights of root.
void killDuringSave(const std::string& file, const std::string& data, files::SaveStage stage, uid_t user = 0)
{
    // The pipe tells the parent how far the child came: one byte means the stage was reached, end
    // of file that the child ended before it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        // The group has to change first, since after setuid the child no longer has the right to
        // do it.
        if (user != 0 && (::setgid(user) != 0 || ::setuid(user) != 0))
            ::_exit(3);
        // Installed after the fork, so the hook exists in the child alone.
        files::setSaveHookForTesting([&](files::SaveStage s) {
            if (s == stage) {
                (void)!::write(ready[1], "k", 1);
                for (;;)
                    ::pause();
            }
            return true;
        });
        // Reaching the _exit below means the stage did not come up. It ends the child without
        // running destructors, so the temporary folder is left to the parent.
        save(file, data);
        ::_exit(0);
    }
    ::close(ready[1]);
    // The parent's own write end must be closed by now, or this read would wait forever for a
    // child that ended without a word.
    char c = 0;
    const bool stopped = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked last because a failed ASSERT returns at once, and the child has to be killed and
    // reaped first. It leaves this function only, so the caller still goes on.
    ASSERT_TRUE(stopped) << "the save ended before it reached the stage";
}

TEST(KilledSave, AnOrdinarySaveLeavesTheFileAndARecognisableTemporary)
{
    TempDir dir;
    const std::string old = pattern(1 << 20, 'a');
    const std::string file = dir.write("f.bin", old);
    const std::string data = pattern(2 << 20, 'n');
    // The kill falls between writing the temporary and putting it in the file's place, so old and
    // new bytes both have to be there whole.
    killDuringSave(file, data, files::SaveStage::TemporaryWritten);
    EXPECT_TRUE(test::readFile(file) == old);
    const auto temps = namesStartingWith(dir.path(), ".f.bin.kestrix-save-");
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_TRUE(test::readFile(dir.file(temps[0])) == data);
}

// Where a save in place keeps its copy: beside the file when it has several
// links, in the cache when its folder takes no new file (then saved as
// nobody, since root writes into any folder).
struct KeptPlace {
    const char* what;
    bool besideTheFile;
};
const KeptPlace kKeptPlaces[] = {
    {"several links: copy beside the file", true},
    {"folder not writable: copy in the cache", false},
};

// A file set up to be saved in place with its copy kept at `place`; answers
// the user to save as (0: root), nothing when that cannot be arranged.
struct InPlaceSetup {
    // The order counts: keptIn is built from folder and cache, so they have to be declared before
    // it.
    std::string folder, cache, file, keptIn, keptPrefix;
    uid_t user = 0;
    bool possible = true;

    InPlaceSetup(const TempDir& dir, const KeptPlace& place, const std::string& old)
        : folder(dir.file("docs")), cache(dir.file("cache")), file(dir.file("docs/f.bin")),
          keptIn(place.besideTheFile ? folder : cache + "/Kestrix"),
          keptPrefix(place.besideTheFile ? ".f.bin.kestrix-old-" : "f.bin.kestrix-old-")
    {
        fs::create_directories(folder);
        fs::create_directories(cache);
        dir.write("docs/f.bin", old);
        // The folder stays writable here, so the second link alone is the reason for saving in
        // place.
        if (place.besideTheFile) {
            possible = ::link(file.c_str(), dir.file("docs/twin.bin").c_str()) == 0;
            return;
        }
        // Root is not held back by mode 0555, so it has to save as another user, who needs the
        // modes below to reach the folder, write the file and create the cache subfolder. An
        // ordinary user is already held back and keeps its own identity, with user left at 0.
        if (::geteuid() == 0)
            user = 65534;
        ::chmod(dir.path().c_str(), 0755);
        ::chmod(cache.c_str(), 0777);
        ::chmod(file.c_str(), 0666);
        ::chmod(folder.c_str(), 0555);
    }
    // Without the write bit an ordinary user could not remove the files in this folder when the
    // test is done.
    void reopen() const { ::chmod(folder.c_str(), 0755); }
    // Every file under the kept name, each read whole.
    std::vector<std::string> keptCopies() const
    {
        std::vector<std::string> copies;
        for (const auto& name : namesStartingWith(keptIn, keptPrefix))
            copies.push_back(test::readFile(keptIn + "/" + name));
        return copies;
    }
};

TEST(KilledSave, InPlaceTheOldBytesStayInTheKeptCopy)
{
    for (const KeptPlace& place : kKeptPlaces) {
        TempDir dir;
        CacheHome cacheHome(dir.file("cache"));
        const std::string old = pattern(6 << 20, 'a');
        InPlaceSetup setup(dir, place, old);
        ASSERT_TRUE(setup.possible) << place.what;
        killDuringSave(setup.file, pattern(10 << 20, 'n'), files::SaveStage::NewBytesPartlyWritten, setup.user);
        setup.reopen();
        const std::string torn = test::readFile(setup.file);
        // SIGKILL leaves the child no chance to put the old bytes back. Were the file still whole,
        // the check of the kept copy below would prove little.
        EXPECT_FALSE(torn == old) << place.what << ": the kill came before any new byte was written";
        const std::vector<std::string> kept = setup.keptCopies();
        ASSERT_EQ(kept.size(), 1u) << place.what;
        EXPECT_TRUE(kept[0] == old) << place.what;
    }
}

TEST(KilledSave, TheKeptCopyHasNoKeptNameUntilItIsWhole)
{
    for (const KeptPlace& place : kKeptPlaces) {
        TempDir dir;
        CacheHome cacheHome(dir.file("cache"));
        const std::string old = pattern(6 << 20, 'a');
        InPlaceSetup setup(dir, place, old);
        ASSERT_TRUE(setup.possible) << place.what;
        // The kill comes while the copy itself is being written, before the file is touched. An
        // unfinished copy may lie about under another name, as keptCopies looks for the kept
        // prefix only.
        killDuringSave(setup.file, pattern(10 << 20, 'n'), files::SaveStage::KeptCopyPartlyWritten, setup.user);
        setup.reopen();
        EXPECT_TRUE(test::readFile(setup.file) == old) << place.what;
        EXPECT_TRUE(setup.keptCopies().empty()) << place.what << ": a copy cut short stands under the kept name";
    }
}

// Kills saves in place at moments spread over a whole save: whatever then
// stands under a kept name is the old file, whole.
TEST(KilledSave, AtRandomMomentsNoKeptCopyIsShorterThanTheFile)
{
    const std::string old = pattern(12 << 20, 'a');
    const std::string now = pattern(12 << 20, 'n');
    std::srand(unsigned(::getpid()));
    for (const KeptPlace& place : kKeptPlaces) {
        // How long one whole save takes here, to spread the kills over it.
        long wholeMicros = 0;
        // Trial -1 is not killed and measures a whole save, fork included. The 20 after it wait a
        // random time up to that long: with 50000 microseconds measured, the remainder by 50001
        // gives 0 to 50000, and the added 1 rules out a division by zero.
        for (int trial = -1; trial < 20; ++trial) {
            SCOPED_TRACE(std::string(place.what) + ", trial " + std::to_string(trial));
            TempDir dir;
            CacheHome cacheHome(dir.file("cache"));
            InPlaceSetup setup(dir, place, old);
            ASSERT_TRUE(setup.possible);
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const auto started = std::chrono::steady_clock::now();
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(ready[0]);
                if (setup.user != 0 && (::setgid(setup.user) != 0 || ::setuid(setup.user) != 0))
                    ::_exit(3);
                (void)!::write(ready[1], "k", 1);
                ::_exit(save(setup.file, now) ? 0 : 1);
            }
            ::close(ready[1]);
            char c = 0;
            // The byte comes just before the child starts to save, so the random wait is not used
            // up by the fork. A child that could not change its user sends nothing, and the read
            // meets the end of the pipe.
            ASSERT_EQ(::read(ready[0], &c, 1), 1);
            ::close(ready[0]);
            int status = 0;
            if (trial < 0) {
                ::waitpid(child, &status, 0);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save that is not killed succeeds";
                wholeMicros = long(
                    std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
                        .count());
                continue;
            }
            ::usleep(useconds_t(std::rand() % (wholeMicros + 1)));
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            setup.reopen();
            const auto copies = setup.keptCopies();
            for (const std::string& copy : copies)
                EXPECT_TRUE(copy == old) << "a kept copy of " << copy.size() << " bytes, the file had " << old.size();
            const std::string file = test::readFile(setup.file);
            // The kill may come before the first new byte or after the last, and then no copy is
            // required. Only a file that is neither old nor new as a whole has to have one.
            EXPECT_TRUE(file == old || file == now || !copies.empty()) << "torn without a copy";
        }
    }
}

} // namespace
} // namespace kx
