/*
 * Reads the properties of real files in a temporary folder and checks the texts and boxes made
 * from them. A path leads to one of three forms: an existing file shows its own data, an empty
 * path shows the document's length, and a path to nothing gives the missing form. The fixture
 * fixes the time zone before each test and puts it back afterwards, because the times are shown as
 * local time.
 */
#include "shell/file_properties.h"

#include "fakes/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {
namespace {

// Local time is UTC for these tests, so a known stamp has a known text.
struct FilePropertiesTest : ::testing::Test {
    std::string savedTz;
    // Tells a TZ that was set to an empty text from one that was not set at all; the two mean
    // different things when restored.
    bool hadTz = false;
    test::TempDir dir;
    FilePropertiesTest()
    {
        if (const char* tz = std::getenv("TZ"))
            savedTz = tz, hadTz = true;
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the changed variable before any time is formatted.
        tzset();
    }
    ~FilePropertiesTest() override
    {
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void stamp(const std::string& path, time_t accessed, time_t modified)
    {
        // utimensat expects the access time first and the modification time second.
        timespec times[2] = {{accessed, 0}, {modified, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
};

TEST_F(FilePropertiesTest, FileShowsItsPathSizeTimesAndBits)
{
    struct Case {
        const char* name;
        unsigned mode;
        bool readOnly, hidden;
    };
    // Read-only means that no write bit is set for anyone: 0444 and 0500 have none, while 0464
    // lets the group write and so does not count, although its owner cannot. Hidden depends on the
    // leading dot alone.
    for (Case c : {Case{"plain.bin", 0644, false, false}, Case{".dot.bin", 0600, false, true},
                   Case{"locked.bin", 0444, true, false}, Case{".both", 0500, true, true},
                   Case{"group.bin", 0464, false, false}}) {
        std::string path = dir.write(c.name, "12345");
        // Set after the file is written, since writing would renew the modification time; the
        // chmod that follows leaves both times as they are.
        stamp(path, 1577934245 /* 2020-01-02 03:04:05 */, 1700000000 /* 2023-11-14 22:13:20 */);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        FileProperties p = readFileProperties(path, 99);
        EXPECT_EQ(p.form, FileProperties::Form::File) << c.name;
        EXPECT_EQ(p.pathText, path);
        EXPECT_EQ(p.sizeText, "5 バイト") << c.name; // the file's size, not the document's
        EXPECT_EQ(p.modifiedText, "2023/11/14 22:13:20");
        EXPECT_EQ(p.accessedText, "2020/01/02 03:04:05");
        // The birth time is there only where the file system records it.
        EXPECT_TRUE(std::regex_match(p.createdText, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d|\(不明\))")))
            << p.createdText;
        EXPECT_EQ(p.readOnly, c.readOnly) << c.name;
        EXPECT_EQ(p.hidden, c.hidden) << c.name;
        EXPECT_FALSE(p.archive);
        EXPECT_FALSE(p.system);
        EXPECT_TRUE(p.boxesEnabled);
    }
}

TEST_F(FilePropertiesTest, FileOfFourGibibytesShowsItsWholeSize)
{
    std::string path = dir.write("big.bin", "");
    // Sparse: no disk is used.
    ASSERT_EQ(::truncate(path.c_str(), (off_t(1) << 32) + 7), 0);
    // 4294967296 + 7. A size cut to 32 bits would show 7.
    EXPECT_EQ(readFileProperties(path, 0).sizeText, "4294967303 バイト");
    ASSERT_EQ(::truncate(path.c_str(), off_t(0xFFFFFFFFu)), 0);
    // The largest size that fits in 32 bits, which must not be taken for an error value.
    EXPECT_EQ(readFileProperties(path, 0).sizeText, "4294967295 バイト");
}

TEST_F(FilePropertiesTest, UntitledDocumentShowsItsLengthAndDashes)
{
    FileProperties p = readFileProperties("", 10);
    EXPECT_EQ(p.form, FileProperties::Form::Untitled);
    EXPECT_EQ(p.pathText, "新規作成");
    EXPECT_EQ(p.sizeText, "10 バイト");
    EXPECT_EQ(p.createdText, "-");
    EXPECT_EQ(p.modifiedText, "-");
    EXPECT_EQ(p.accessedText, "-");
    EXPECT_FALSE(p.readOnly || p.hidden || p.archive || p.system);
    EXPECT_FALSE(p.boxesEnabled);
}

TEST_F(FilePropertiesTest, VanishedFileGivesTheMissingForm)
{
    std::string path = dir.write("gone.bin", "x");
    ASSERT_EQ(::unlink(path.c_str()), 0);
    FileProperties p = readFileProperties(path, 1);
    EXPECT_EQ(p.form, FileProperties::Form::Missing);
    EXPECT_EQ(p.pathText, path);
    // The document's length of 1 is not put in place of the size that could not be read.
    EXPECT_TRUE(p.sizeText.empty());
    // A link to nothing is missing too.
    std::string link = dir.file("dangling");
    // The link itself exists but its target was removed above, so the file is looked up through
    // the link.
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    EXPECT_EQ(readFileProperties(link, 1).form, FileProperties::Form::Missing);
}

TEST_F(FilePropertiesTest, TimeOfZeroIsUnknown)
{
    EXPECT_EQ(formatFileTime({0, 0}), "(不明)");
    // Only zero in both seconds and nanoseconds counts as unknown; five nanoseconds later is a
    // real time, shown as the start of 1970.
    EXPECT_EQ(formatFileTime({0, 5}), "1970/01/01 00:00:00");
    EXPECT_EQ(formatFileTime({951782400, 0}), "2000/02/29 00:00:00");
    std::string path = dir.write("epoch.bin", "");
    // Carries the same rule through a real file, whose stored times are exactly zero.
    stamp(path, 0, 0);
    FileProperties p = readFileProperties(path, 0);
    EXPECT_EQ(p.modifiedText, "(不明)");
    EXPECT_EQ(p.accessedText, "(不明)");
}

} // namespace
} // namespace kx
