/*
 * Tests the settings file from its text format up to competing saves. The first tests turn value
 * lists into text and back without touching the disk. The fixture tests then run whole sessions of
 * createKey, set and close in a temporary folder, and check the result through openKey or by
 * parsing the raw file. A save puts the session's own values together with those kept from the old
 * file, which is why many tests write twice. The last tests cover the choice of folder from the
 * environment and the typed reads and writes over the in-memory store.
 */
#include "platform/settings_file.h"

#include "fakes/memory_settings.h"
#include "fakes/test_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kx {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

SettingsValue dw(std::uint32_t v) { return SettingsValue::ofDword(v); }
SettingsValue tx(std::string t) { return SettingsValue::ofText(std::move(t)); }

// Every kind of value the program writes, and the awkward bytes a path or a
// search text may carry.
const std::vector<std::pair<std::string, SettingsValue>>& sampleValues()
{
    // The names must differ even when case is ignored, or the entry count after a round trip would
    // not match. "Controls" is split into two literals because a \x escape takes every hex digit
    // that follows, so the "be" of "bell" would join \x7f. "TooLong" has to survive the text
    // format although readString refuses a text of 256 bytes.
    static const std::vector<std::pair<std::string, SettingsValue>> values = {
        {"Zero", dw(0)},
        {"All", dw(0xFFFFFFFF)},
        {"Negative", dw(std::uint32_t(-16))},
        {"Flags", dw(0x0001E800)},
        {"Empty", tx("")},
        {"Plain", tx("/home/user/a.bin")},
        {"Quotes", tx("say \"hi\" \\ back\\slash")},
        {"Controls", tx("tab\tcr\rnl\ndel\x7f"
                        "bell\x01")},
        {"Japanese", tx("/データ/日本.bin")},
        {"Cp932", tx("\x82\xA0\x93\xFA")},
        {"Equals", tx("a=b ; # [x]")},
        {"Longest", tx(std::string(255, 'x'))},
        {"TooLong", tx(std::string(256, 'y'))},
        {"Spaced Name=\"odd\"", tx("name with quote and equals")},
    };
    return values;
}

SettingsValueList listOf(const std::vector<std::pair<std::string, SettingsValue>>& values)
{
    SettingsValueList list;
    for (const auto& [n, v] : values)
        list.set(n, v);
    return list;
}

TEST(SettingsText, EveryValueComesBackAsItWasWritten)
{
    SettingsValueList list = listOf(sampleValues());
    ParsedSettings parsed = parseSettingsText(formatSettingsText(list));
    EXPECT_EQ(parsed.damagedLines, 0);
    // Equal counts together with a successful find for each sample rule out extra entries as well
    // as lost ones.
    ASSERT_EQ(parsed.values.entries().size(), sampleValues().size());
    for (const auto& [name, value] : sampleValues()) {
        const SettingsValue* got = parsed.values.find(name);
        ASSERT_NE(got, nullptr) << name;
        EXPECT_EQ(*got, value) << name;
    }
}

TEST(SettingsText, IsReadableAndKeepsTypes)
{
    SettingsValueList list;
    list.set("FontHeight", dw(std::uint32_t(-16)));
    list.set("FontName", tx("IPAGothic"));
    std::string text = formatSettingsText(list);
    EXPECT_NE(text.find("[Software\\Tarnwick\\Kestrix]\n"), std::string::npos);
    // A dword is written as eight lowercase hex digits of its unsigned form: -16 becomes fffffff0.
    EXPECT_NE(text.find("\"FontHeight\"=dword:fffffff0\n"), std::string::npos);
    EXPECT_NE(text.find("\"FontName\"=\"IPAGothic\"\n"), std::string::npos);
}

TEST(SettingsText, DamagedLinesAreSkippedAndTheRestIsRead)
{
    struct Case {
        std::string line;
    };
    // Each line breaks one rule of the format: quoting, exactly eight hex digits, a non-empty
    // name, known escapes, a known type or the expected section. The escape \x00 is refused too,
    // so a text read from the file holds no zero byte by that route.
    const Case cases[] = {
        {"\"Cut\"=\"no closing quote"}, {"\"Short\"=dword:1234567"},     {"\"NotHex\"=dword:1234567g"},
        {"\"Long\"=dword:123456789"},   {"\"NoEquals\" dword:00000001"}, {"Unquoted=dword:00000001"},
        {"\"\"=dword:00000001"},        {"\"Trailing\"=\"x\" junk"},     {"\"Zero\"=\"a\\x00b\""},
        {"\"BadEscape\"=\"a\\qb\""},    {"\"HalfEscape\"=\"a\\x4\""},    {"\"Type\"=hex:01,02"},
        {"[Software\\Someone\\Else]"},  {std::string(4, '\0')}, // what some file systems leave after a crash
    };
    for (const Case& c : cases) {
        // The bad line stands between two good ones, so the test also shows that parsing resumes
        // at the next newline. An unclosed quote must not swallow "After", and a foreign section
        // header counts as one damaged line without hiding what follows it.
        std::string text = "\"Before\"=dword:00000001\n" + c.line + "\n\"After\"=\"ok\"\n";
        ParsedSettings parsed = parseSettingsText(text);
        EXPECT_EQ(parsed.damagedLines, 1) << c.line;
        EXPECT_EQ(parsed.values.entries().size(), 2u) << c.line;
        EXPECT_NE(parsed.values.find("Before"), nullptr) << c.line;
        EXPECT_NE(parsed.values.find("After"), nullptr) << c.line;
    }
}

TEST(SettingsText, AcceptsHandEditsThatMeanTheSame)
{
    // Covers both comment signs, CRLF and LF endings, blanks around the header, the line and the
    // equals sign, uppercase hex digits, and a last line without a newline. The two spellings of
    // the font height are one name, so two entries remain and the later 0000000c gives 12.
    ParsedSettings parsed = parseSettingsText(
        "; comment\r\n# another\r\n\r\n  [Software\\Tarnwick\\Kestrix]  \r\n"
        "\t\"fontheight\" = dword:FFFFFFF0  \r\n\"FontHeight\"=dword:0000000c\n\"X\"=\"last line\"");
    EXPECT_EQ(parsed.damagedLines, 0);
    ASSERT_EQ(parsed.values.entries().size(), 2u);
    EXPECT_EQ(*parsed.values.find("FONTHEIGHT"), dw(12)); // names ignore case; the last one counts
    EXPECT_EQ(*parsed.values.find("x"), tx("last line"));
}

// A file cut off anywhere (a crash half-way through someone else's write, a
// full disk) never yields a value that was not in it.
TEST(SettingsText, AFileCutAnywhereGivesOnlyValuesItHeld)
{
    SettingsValueList list = listOf(sampleValues());
    std::string text = formatSettingsText(list);
    // The range includes 0 and the full size, so the empty and the whole text are tried as well.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        ParsedSettings parsed = parseSettingsText(std::string_view(text).substr(0, cut));
        // Only the last line can be partial, so at most one is damaged, and a cut at a line end
        // damages none. A dword cut to seven digits or a text without its closing quote has to be
        // dropped, not read as a shorter value.
        EXPECT_LE(parsed.damagedLines, 1) << cut;
        for (const auto& [name, value] : parsed.values.entries()) {
            const SettingsValue* original = list.find(name);
            ASSERT_NE(original, nullptr) << cut;
            EXPECT_EQ(value, *original) << name << " cut at " << cut;
        }
    }
}

// Gives each test its own store in a folder that does not exist yet, nor does its parent "config".
// The members must stay in this order, because folder is built from dir and store from folder.
class SettingsFileTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string folder = dir.file("config/Tarnwick");
    SettingsFile store{folder};

    // Runs one complete save session. A failed ASSERT here leaves only this helper, so the calling
    // test records the failure but goes on.
    void writeValues(std::initializer_list<std::pair<const char*, SettingsValue>> values)
    {
        auto key = store.createKey();
        ASSERT_TRUE(key);
        for (const auto& [n, v] : values)
            key->set(n, v);
        ASSERT_TRUE(key->close());
    }
    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        // The order of a directory_iterator is unspecified, so the names are sorted before they
        // are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SettingsFileTest, OpeningAMissingKeyCreatesNothing)
{
    EXPECT_EQ(store.openKey(), nullptr);
    // Looks at the outer folder, which shows that neither level was made by the read.
    EXPECT_FALSE(fs::exists(dir.file("config")));
}

TEST_F(SettingsFileTest, CreatingMakesTheFolderAndAPrivateFile)
{
    writeValues({{"FontName", tx("IPAGothic")}});
    EXPECT_EQ(store.path(), folder + "/Kestrix.conf");
    struct stat st {};
    ASSERT_EQ(::stat(store.path().c_str(), &st), 0);
    // The mask leaves only the permission bits: read and write for the owner, nothing for group or
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto key = store.openKey();
    ASSERT_TRUE(key);
    std::string name;
    EXPECT_TRUE(readString(*key, "FontName", name));
    EXPECT_EQ(name, "IPAGothic");
    EXPECT_EQ(folderEntries(), std::vector<std::string>({"Kestrix.conf"})); // no temporary left
}

TEST_F(SettingsFileTest, SavingKeepsValuesItDidNotWriteAfterTheNewOnes)
{
    writeValues({{"InitialPatBackupDir", tx("/backup")}, {"FontWidth", dw(1)}});
    // This session sets FontWidth and FontHeight but not InitialPatBackupDir. Its two values
    // therefore lead the file in the order they were set, and the untouched one follows, although
    // it stood first in the old file.
    writeValues({{"FontWidth", dw(2)}, {"FontHeight", dw(3)}});
    ParsedSettings parsed = parseSettingsText(test::readFile(store.path()));
    ASSERT_EQ(parsed.values.entries().size(), 3u);
    EXPECT_EQ(parsed.values.entries()[0], std::make_pair(std::string("FontWidth"), dw(2)));
    EXPECT_EQ(parsed.values.entries()[1], std::make_pair(std::string("FontHeight"), dw(3)));
    EXPECT_EQ(parsed.values.entries()[2], std::make_pair(std::string("InitialPatBackupDir"), tx("/backup")));
}

TEST_F(SettingsFileTest, ARemovedValueIsGone)
{
    writeValues({{"SearchHistory_5", tx("old")}, {"Keep", dw(1)}});
    auto key = store.createKey();
    // The key starts with the values already stored, so a removal must be remembered until close;
    // otherwise the old value would be carried over like "Keep".
    key->remove("SearchHistory_5");
    ASSERT_TRUE(key->close());
    auto read = store.openKey();
    EXPECT_FALSE(read->query("SearchHistory_5"));
    EXPECT_TRUE(read->query("Keep"));
}

TEST_F(SettingsFileTest, ADamagedFileIsReadAsFarAsSoundAndKeptBesideTheNewOne)
{
    fs::create_directories(folder);
    // The first line is sound, 0x10 being 16; the second is cut inside its text.
    const std::string damaged = "\"FontHeight\"=dword:00000010\n\"FontName\"=\"IPAGo";
    {
        // The stream is a temporary that is destroyed, and so flushed, at the end of the
        // statement, before the store opens the file.
        std::ofstream(store.path(), std::ios::binary) << damaged;
    }
    auto key = store.openKey();
    ASSERT_TRUE(key);
    std::int32_t height = 0;
    std::string name = "unchanged";
    EXPECT_TRUE(readDword(*key, "FontHeight", height));
    EXPECT_EQ(height, 16);
    // A failed read reports false and leaves the caller's variable as it was, so a default set
    // beforehand survives.
    EXPECT_FALSE(readString(*key, "FontName", name));
    EXPECT_EQ(name, "unchanged");

    writeValues({{"FontWidth", dw(8)}});
    // The copy must match the old file byte for byte, since it is the only place where the
    // unreadable line still exists.
    EXPECT_EQ(test::readFile(store.damagedCopyPath()), damaged);
    ParsedSettings now = parseSettingsText(test::readFile(store.path()));
    // The new file holds the sound old value and the new one, and the damaged line is not copied
    // into it.
    EXPECT_EQ(now.damagedLines, 0);
    EXPECT_EQ(*now.values.find("FontHeight"), dw(16));
    EXPECT_EQ(*now.values.find("FontWidth"), dw(8));
}

// A foreign file of many names close to the size limit, and one whose
// texts grow when written back (raw control bytes come back escaped): what
// the writer makes is read again, holds everything this session wrote, and
// when not all the foreign values fit, the old file is kept beside it.
TEST_F(SettingsFileTest, ABigForeignFileIsReadAgainAfterItWasWritten)
{
    struct Case {
        const char* what;
        std::string line; // one foreign value; "%" stands for its number
        bool allFit;
    } cases[] = {
        {"40,000 names just below the limit", "\"Foreign%\"=\"abcdefghijk\"\n", false},
        {"texts that grow when escaped", "\"Foreign%\"=\"\t\t\t\t\t\t\t\t\t\t\"\n", false},
        {"a small foreign file", "\"Foreign%\"=dword:00000001\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, including a kept copy, which would upset the check
        // that a small foreign file leaves none.
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::string text = "[Software\\Tarnwick\\Kestrix]\n";
        const std::size_t count = c.allFit ? 100 : 40000;
        for (std::size_t i = 0; i < count; ++i) {
            std::string line = c.line;
            // Counting from 100000 gives every number six digits, so all lines of a case have the
            // same length.
            line.replace(line.find('%'), 1, std::to_string(100000 + i));
            // Stops before the text would pass 1 MiB. In the first case a line has 30 bytes and
            // the header 28, so 34951 lines fit: 28 + 34951 * 30 = 1048558, and one more would
            // exceed 1048576.
            if (text.size() + line.size() > (std::size_t(1) << 20))
                break;
            text += line;
        }
        {
            std::ofstream(store.path(), std::ios::binary) << text;
        }
        // The file must be readable before the save, so that a refusal afterwards can only come
        // from what the writer made.
        ASSERT_TRUE(store.openKey());
        // What a session writes: numbers and the longest texts, escaped.
        std::vector<std::pair<std::string, SettingsValue>> ours;
        for (int i = 0; i < 4; ++i)
            ours.emplace_back("FileHistory_" + std::to_string(i), tx(std::string(255, '\x01')));
        ours.emplace_back("FontHeight", dw(16));
        // The file already holds this name with another value; the session's value has to win, and
        // the name must not come back with the foreign one.
        ours.emplace_back("Foreign100000", dw(7)); // a foreign name written anew
        auto writing = store.createKey();
        ASSERT_TRUE(writing);
        for (const auto& [name, value] : ours)
            writing->set(name, value);
        ASSERT_TRUE(writing->close());

        // The written file has to stay within the same 1 MiB, or the next openKey would refuse it
        // and lose all settings.
        EXPECT_LE(fs::file_size(store.path()), std::uintmax_t(1) << 20);
        auto key = store.openKey();
        ASSERT_TRUE(key) << "the written file is not read again";
        for (const auto& [name, value] : ours)
            EXPECT_EQ(key->query(name), value) << name;
        // The first foreign value that the session did not overwrite is kept even when others have
        // to go.
        EXPECT_TRUE(key->query("Foreign100001"));
        EXPECT_EQ(key->query("Foreign" + std::to_string(100000 + count - 1)).has_value(), c.allFit);
        EXPECT_EQ(fs::exists(store.damagedCopyPath()), !c.allFit);
        if (!c.allFit) {
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, each about a
            // megabyte, on a mismatch.
            EXPECT_TRUE(test::readFile(store.damagedCopyPath()) == text);
        }
    }
}

// Names are found whatever their case, also after others before them went.
TEST(SettingsValueList, FindsEveryNameAfterRemovalsInAnyCase)
{
    SettingsValueList list;
    for (int i = 0; i < 50; ++i)
        list.set("Name" + std::to_string(i), dw(std::uint32_t(i)));
    // Removes 0, 3, 6 up to 48, which is 17 of 50 names and leaves 33. The gaps shift the later
    // entries, so a lookup that relied on old positions would now find the wrong value.
    for (int i = 0; i < 50; i += 3)
        EXPECT_TRUE(list.remove("NAME" + std::to_string(i)));
    EXPECT_FALSE(list.remove("name0"));
    list.set("name1", dw(100)); // a known name keeps its place and its spelling
    for (int i = 0; i < 50; ++i) {
        const SettingsValue* v = list.find("nAmE" + std::to_string(i));
        if (i % 3 == 0) {
            EXPECT_EQ(v, nullptr) << i;
        } else {
            ASSERT_NE(v, nullptr) << i;
            EXPECT_EQ(*v, dw(i == 1 ? 100u : std::uint32_t(i))) << i;
        }
    }
    ASSERT_EQ(list.entries().size(), 33u);
    // Name0 is gone, so Name1 moves to the front. It still has its capital letter although it was
    // last set as "name1".
    EXPECT_EQ(list.entries()[0].first, "Name1");
    EXPECT_EQ(list.entries()[1].first, "Name2");
    EXPECT_EQ(list.entries().back().first, "Name49");
    list.set("Extra", dw(1));
    EXPECT_EQ(list.entries().back().first, "Extra");
}

TEST_F(SettingsFileTest, WhatCannotBeReadIsNeverReplaced)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    // Each entry puts something at the settings path that cannot be read as settings. The big file
    // is 2 MiB of newlines; blank lines are valid, so its size alone must cause the refusal. A
    // FIFO without a writer would block a plain open for reading.
    const Case cases[] = {
        {"a folder in its place", [](const std::string& p) { fs::create_directories(p); }},
        {"a file far too big",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(2 << 20, '\n'); }},
        {"a dangling link", [this](const std::string& p) { fs::create_symlink(dir.file("nowhere/x"), p); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        TempDir d;
        SettingsFile s(d.file("Tarnwick"));
        fs::create_directories(s.folder());
        c.make(s.path());
        // symlink_status looks at the link itself, so the dangling link is seen as a link and not
        // as a missing file.
        auto before = fs::symlink_status(s.path()).type();
        EXPECT_EQ(s.openKey(), nullptr) << c.what;
        auto key = s.createKey();
        // The store may refuse either at createKey or at close; both are accepted as long as the
        // save does not report success.
        if (key) {
            key->set("FontName", tx("x"));
            EXPECT_FALSE(key->close()) << c.what;
        }
        EXPECT_EQ(fs::symlink_status(s.path()).type(), before) << c.what;
        if (before == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(s.path()), std::uintmax_t(2 << 20)) << c.what;
        }
    }
}

TEST_F(SettingsFileTest, ALinkedFileStaysALinkAndItsTargetIsReplaced)
{
    fs::create_directories(folder);
    std::string target = dir.write("dotfiles.conf", "\"Old\"=dword:00000001\n");
    // The target lies outside the settings folder. Renaming a new file onto the link would replace
    // the link and leave the target with its old contents, so the save has to work on the target.
    fs::create_symlink(target, store.path());
    writeValues({{"New", dw(2)}});
    EXPECT_TRUE(fs::is_symlink(store.path()));
    ParsedSettings parsed = parseSettingsText(test::readFile(target));
    EXPECT_EQ(*parsed.values.find("Old"), dw(1));
    EXPECT_EQ(*parsed.values.find("New"), dw(2));
}

TEST_F(SettingsFileTest, OfTwoSavesAtOnceTheLastOneWinsWhole)
{
    writeValues({{"Shared", dw(0)}});
    auto first = store.createKey();
    // Both keys are opened before either is closed, so the second knows only Shared=0. Its save
    // writes its own view without merging in the first one's, and OnlyFirst disappears.
    auto second = store.createKey();
    first->set("Shared", dw(1));
    first->set("OnlyFirst", dw(1));
    second->set("Shared", dw(2));
    ASSERT_TRUE(first->close());
    ASSERT_TRUE(second->close());
    ParsedSettings parsed = parseSettingsText(test::readFile(store.path()));
    EXPECT_EQ(parsed.damagedLines, 0);
    EXPECT_EQ(parsed.values.entries().size(), 1u);
    EXPECT_EQ(*parsed.values.find("Shared"), dw(2));
    EXPECT_EQ(folderEntries(), std::vector<std::string>({"Kestrix.conf"}));
}

TEST_F(SettingsFileTest, AReaderNeverSeesAHalfWrittenFile)
{
    writeValues({{"Writer", dw(0)}});
    std::atomic<bool> done{false};
    std::vector<std::thread> writers;
    // Three writers, each with its own store object on the same folder, make 40 saves each while
    // the reader keeps parsing the file.
    for (int w = 1; w <= 3; ++w)
        writers.emplace_back([&, w] {
            SettingsFile own(folder);
            for (int i = 0; i < 40; ++i) {
                auto key = own.createKey();
                key->set("Writer", dw(std::uint32_t(w)));
                key->set("Payload", tx(std::string(200, char('a' + w))));
                key->close();
            }
        });
    // Plain ints are enough: only the reader thread changes them, and they are checked after it
    // has been joined.
    int reads = 0, damaged = 0, incomplete = 0;
    std::thread reader([&] {
        while (!done) {
            ParsedSettings p = parseSettingsText(test::readFile(store.path()));
            ++reads;
            damaged += p.damagedLines;
            // Every saved version holds "Writer", the one from before the threads started
            // included, so a missing name means the reader saw a partial or absent file.
            incomplete += p.values.find("Writer") == nullptr;
        }
    });
    for (auto& t : writers)
        t.join();
    done = true;
    reader.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(incomplete, 0);
    EXPECT_EQ(folderEntries(), std::vector<std::string>({"Kestrix.conf"}));
}

TEST_F(SettingsFileTest, DeletingRemovesTheFolderOnlyWhenNothingElseIsInIt)
{
    writeValues({{"A", dw(1)}});
    EXPECT_TRUE(store.deleteKey());
    EXPECT_FALSE(fs::exists(store.path()));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(store.deleteKey()); // nothing there counts as deleted

    writeValues({{"A", dw(1)}});
    // A file of another program in the shared folder must keep the folder alive while the settings
    // file itself goes.
    std::ofstream(folder + "/OtherProduct.conf") << "x";
    EXPECT_TRUE(store.deleteKey());
    EXPECT_FALSE(fs::exists(store.path()));
    EXPECT_TRUE(fs::exists(folder + "/OtherProduct.conf"));
}

TEST(SettingsFolder, FollowsTheBaseDirectoryRules)
{
    struct Case {
        const char* xdg; // nullptr: unset
        const char* home;
        const char* want;
    };
    // A trailing slash is not doubled, and an unset, empty or relative XDG_CONFIG_HOME falls back
    // to .config under HOME.
    const Case cases[] = {
        {"/x/conf", "/home/u", "/x/conf/Tarnwick"},
        {"/x/conf/", "/home/u", "/x/conf/Tarnwick"},
        {nullptr, "/home/u", "/home/u/.config/Tarnwick"},
        {"", "/home/u", "/home/u/.config/Tarnwick"},
        {"relative/conf", "/home/u", "/home/u/.config/Tarnwick"},
    };
    std::string oldXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    // An empty oldXdg could mean unset or set to nothing, so this flag decides how the variable is
    // put back. The environment belongs to the whole process and would otherwise affect later
    // tests.
    bool hadXdg = std::getenv("XDG_CONFIG_HOME") != nullptr;
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        if (c.xdg)
            ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(defaultSettingsFolder(), c.want) << (c.xdg ? c.xdg : "(unset)");
    }
    if (hadXdg)
        ::setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", oldHome.c_str(), 1);
}

// The typed reads, over any store.
TEST(SettingsRead, TypesAndSizesDecideWhatCountsAsPresent)
{
    test::MemorySettings store;
    store.putDword("Dword", 0xFFFFFFF0);
    store.putText("Text", "abc");
    store.putText("Text255", std::string(255, 'a'));
    store.putText("Text256", std::string(256, 'a'));
    store.putText("WithZero", std::string("a\0b", 3));
    auto key = store.openKey();
    struct Case {
        const char* name;
        bool dword, text;
    };
    // A read of the wrong type counts as absent. For texts 255 bytes is the longest accepted, and
    // one holding a zero byte is refused; "dword" is found because names ignore case.
    const Case cases[] = {
        {"Dword", true, false},     {"Text", false, true},     {"Text255", false, true}, {"Text256", false, false},
        {"WithZero", false, false}, {"Missing", false, false}, {"dword", true, false},
    };
    for (const Case& c : cases) {
        // Both targets start with a known value, so a failed read that still wrote to them would
        // show.
        std::uint32_t d = 7;
        std::string t = "kept";
        EXPECT_EQ(readDword(*key, c.name, d), c.dword) << c.name;
        EXPECT_EQ(readString(*key, c.name, t), c.text) << c.name;
        if (!c.dword) {
            EXPECT_EQ(d, 7u) << c.name;
        }
        if (!c.text) {
            EXPECT_EQ(t, "kept") << c.name;
        }
    }
    std::int32_t s = 0;
    // The signed overload keeps the bit pattern: 0xFFFFFFF0 comes back as -16.
    EXPECT_TRUE(readDword(*key, "Dword", s));
    EXPECT_EQ(s, -16);
}

TEST(SettingsWrite, ATextEndsAtItsFirstZeroByte)
{
    test::MemorySettings store;
    auto key = store.createKey();
    // The length of 5 is needed, as the string constructor would otherwise stop at the zero byte
    // itself and the test would pass without writeString cutting anything.
    writeString(*key, "T", std::string("ab\0cd", 5));
    key->close();
    EXPECT_EQ(store.stored("T"), tx("ab"));
}

} // namespace
} // namespace kx
