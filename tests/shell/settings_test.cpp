/*
 * Covers reading and saving the program's settings. Reading has two stages: readStartupSettings
 * returns the flags, font and window rectangle, and readCreationSettings fills an existing editor,
 * the search history and the recent files. Saving gathers all of it again and packs the font
 * style, character code and search method into the InitialStatus word together with the flags.
 * Most tests use a store in memory; the round trip and the damaged file go through the real
 * settings file. Two themes recur: a value that is missing, of the wrong type or out of range
 * falls back to its default, and a shorter list must not pick up leftovers of a longer one.
 */
#include "shell/settings.h"

#include "fakes/memory_settings.h"
#include "fakes/test_editor.h"
#include "platform/settings_file.h"
#include "shell/recent_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kx {
namespace {

using test::MemorySettings;
using test::TempDir;
using test::TestEditor;

// The targets of the second reading stage. Flags and font are not among the things it loads, so a
// test that wants them copies them from StartupSettings itself.
struct Created {
    TestEditor t{false};
    std::vector<std::string> searchHistory;
    RecentFiles recent;
};

void create(SettingsStore& store, Created& c) { readCreationSettings(store, c.t.ed, c.searchHistory, c.recent); }

std::vector<std::string> slots(const RecentFiles& r) { return {r.recentFiles.begin(), r.recentFiles.end()}; }

TEST(Settings, NoKeyAtAllGivesEveryDefault)
{
    MemorySettings store;
    StartupSettings s = readStartupSettings(store);
    EXPECT_EQ(s.flags.value, 0x0001E800u);
    EXPECT_FALSE(s.showMaximized);
    EXPECT_FALSE(s.windowRect);
    EXPECT_EQ(s.viewFont.height, 0);
    EXPECT_EQ(s.viewFont.width, 0);
    EXPECT_EQ(s.viewFont.weight, 400);
    EXPECT_FALSE(s.viewFont.italic);
    EXPECT_EQ(s.viewFont.faceName, "");

    Created c;
    // Starts from a code that is not the default, so that the Shift-JIS expected below must come
    // from the reading.
    c.t.ed.view.charCodeMode = CharCodeAscii;
    create(store, c);
    EXPECT_EQ(c.t.ed.view.charCodeMode, CharCodeShiftJis);
    EXPECT_EQ(c.t.ed.searchMethod, SearchString);
    EXPECT_TRUE(c.searchHistory.empty());
    EXPECT_EQ(c.recent.recentCount, 0);
    EXPECT_EQ(c.t.ed.doc.initialDir, "");
    EXPECT_EQ(c.t.ed.initialPatDir, "");
    EXPECT_FALSE(store.key); // reading never creates the key
}

TEST(Settings, TheStoredWordSetsFontStyleMaximizedAndIsMaskedForRunning)
{
    // The running word loses the bits 0x7B, that is font style, character code and search method,
    // because the live state is kept elsewhere and a second copy could go stale. Maximized, bit 2,
    // stays.
    struct Case {
        std::uint32_t stored;
        std::uint32_t running;
        bool italic, bold, maximized;
    };
    // Traced for 0x7F: bits 0 and 1 give italic and bold, bit 2 gives maximized, and without 0x7B
    // just 0x04 is left. 0x00077F80 has none of the masked bits and passes through unchanged.
    const Case cases[] = {
        {0x0001E800, 0x0001E800, false, false, false}, {0x00000000, 0x00000000, false, false, false},
        {0x00000001, 0x00000000, true, false, false},  {0x00000002, 0x00000000, false, true, false},
        {0x00000004, 0x00000004, false, false, true},  {0x0000007F, 0x00000004, true, true, true},
        {0xFFFFFFFF, 0xFFFFFF84, true, true, true}, // bits 19-31 ride along
        {0x00077F80, 0x00077F80, false, false, false},
    };
    for (const Case& c : cases) {
        MemorySettings store;
        store.putDword("InitialStatus", c.stored);
        StartupSettings s = readStartupSettings(store);
        EXPECT_EQ(s.flags.value, c.running) << std::hex << c.stored;
        EXPECT_EQ(s.viewFont.italic, c.italic) << std::hex << c.stored;
        EXPECT_EQ(s.viewFont.weight, c.bold ? 700 : 400) << std::hex << c.stored;
        EXPECT_EQ(s.showMaximized, c.maximized) << std::hex << c.stored;
    }
}

TEST(Settings, TheStoredWordGivesModeAndMethodAtCreation)
{
    struct Case {
        std::uint32_t stored;
        std::int32_t mode, method;
    };
    // The code sits in bits 3-4 and the method in bits 5-6. 0x78 holds 3 in both: as a method that
    // is SearchJump, but as a code it falls back to Shift-JIS.
    const Case cases[] = {
        {0x00, CharCodeAscii, SearchString},          {0x08, CharCodeShiftJis, SearchString},
        {0x10, CharCodeUnicode, SearchString},        {0x18, CharCodeShiftJis, SearchString}, // 3 reads as 1
        {0x20, CharCodeAscii, SearchStringExactCase}, {0x40, CharCodeAscii, SearchHexData},
        {0x78, CharCodeShiftJis, SearchJump},
    };
    for (const Case& c : cases) {
        MemorySettings store;
        // The default flags lie above bit 6, so adding them must not disturb either field.
        store.putDword("InitialStatus", c.stored | 0x0001E800);
        Created cr;
        create(store, cr);
        EXPECT_EQ(cr.t.ed.view.charCodeMode, c.mode) << std::hex << c.stored;
        EXPECT_EQ(cr.t.ed.searchMethod, c.method) << std::hex << c.stored;
    }
}

TEST(Settings, AKeyWithoutTheWordStartsInShiftJisAndKeepsTheMethod)
{
    MemorySettings store;
    // Any value will do here; it makes the key exist while InitialStatus is still missing.
    store.putText("InitialDir", "/d");
    Created c;
    // Set beforehand to show the difference between the two fields: without the word the code is
    // reset to Shift-JIS, while the method is left as it was.
    c.t.ed.searchMethod = SearchHexData;
    create(store, c);
    EXPECT_EQ(c.t.ed.view.charCodeMode, CharCodeShiftJis);
    EXPECT_EQ(c.t.ed.searchMethod, SearchHexData);
    EXPECT_EQ(c.t.ed.doc.initialDir, "/d");
}

TEST(Settings, TheWindowRectangleIsAllOrNothing)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::uint32_t>> edges;
        std::optional<WindowRect> want;
    };
    // Edges are stored as unsigned 32-bit values, so -10 is written as 0xFFFFFFF6 and has to be
    // read back as signed.
    const std::uint32_t minus10 = std::uint32_t(-10);
    // One bad edge rejects the whole rectangle, since three stored edges and a made-up fourth
    // could give a window of any shape. Equal edges are rejected as well as reversed ones: left 10
    // and right 10 leave no width.
    const Case cases[] = {
        {"all four",
         {{"WindowPosLeft", 10}, {"WindowPosTop", 20}, {"WindowPosRight", 710}, {"WindowPosBottom", 520}},
         WindowRect{10, 20, 710, 520}},
        {"negative edges",
         {{"WindowPosLeft", minus10}, {"WindowPosTop", minus10}, {"WindowPosRight", 300}, {"WindowPosBottom", 200}},
         WindowRect{-10, -10, 300, 200}},
        {"no left", {{"WindowPosTop", 20}, {"WindowPosRight", 710}, {"WindowPosBottom", 520}}, std::nullopt},
        {"no top", {{"WindowPosLeft", 10}, {"WindowPosRight", 710}, {"WindowPosBottom", 520}}, std::nullopt},
        {"no right", {{"WindowPosLeft", 10}, {"WindowPosTop", 20}, {"WindowPosBottom", 520}}, std::nullopt},
        {"no bottom", {{"WindowPosLeft", 10}, {"WindowPosTop", 20}, {"WindowPosRight", 710}}, std::nullopt},
        {"edge out of range",
         {{"WindowPosLeft", 0x80000000}, {"WindowPosTop", 20}, {"WindowPosRight", 710}, {"WindowPosBottom", 520}},
         std::nullopt},
        {"edge far right",
         {{"WindowPosLeft", 10}, {"WindowPosTop", 20}, {"WindowPosRight", 40000}, {"WindowPosBottom", 520}},
         std::nullopt},
        {"no width",
         {{"WindowPosLeft", 10}, {"WindowPosTop", 20}, {"WindowPosRight", 10}, {"WindowPosBottom", 520}},
         std::nullopt},
        {"upside down",
         {{"WindowPosLeft", 10}, {"WindowPosTop", 520}, {"WindowPosRight", 710}, {"WindowPosBottom", 20}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        MemorySettings store;
        store.putDword("InitialStatus", 0x0001E800);
        for (const auto& [n, v] : c.edges)
            store.putDword(n, v);
        EXPECT_EQ(readStartupSettings(store).windowRect, c.want) << c.what;
    }
    MemorySettings textEdge;
    textEdge.putDword("WindowPosLeft", 1);
    textEdge.putDword("WindowPosTop", 1);
    textEdge.putDword("WindowPosRight", 100);
    // The digits are right but the type is text, which counts as a missing edge.
    textEdge.putText("WindowPosBottom", "100");
    EXPECT_FALSE(readStartupSettings(textEdge).windowRect);
}

TEST(Settings, BadFontValuesCountAsMissing)
{
    // Three ways to be unusable: text where a number belongs, a number out of range, and a name
    // that is too long. None of them may spoil the reading of the others.
    MemorySettings store;
    store.putText("FontHeight", "12");
    store.putDword("FontWidth", 0x7FFFFFFF);
    store.putText("FontName", std::string(256, 'F'));
    StartupSettings s = readStartupSettings(store);
    EXPECT_EQ(s.viewFont.height, 0);
    EXPECT_EQ(s.viewFont.width, 0);
    EXPECT_EQ(s.viewFont.faceName, "");
}

TEST(Settings, SearchHistoryStopsAtTheFirstGap)
{
    MemorySettings store;
    // Entry 5 is left out, so text6 must not be reached even though it is stored.
    for (int k : {0, 1, 2, 3, 4, 6})
        store.putText(historyValueName("SearchHistory_", k), "text" + std::to_string(k));
    Created c;
    create(store, c);
    EXPECT_EQ(c.searchHistory, std::vector<std::string>({"text0", "text1", "text2", "text3", "text4"}));
}

TEST(Settings, SearchHistoryHoldsAtMostSixteen)
{
    MemorySettings store;
    // Four more than the list holds; reading ends with entry 15, the last one whose number is a
    // single hex digit.
    for (int k = 0; k < 20; ++k)
        store.putText(historyValueName("SearchHistory_", k), std::to_string(k));
    Created c;
    create(store, c);
    ASSERT_EQ(c.searchHistory.size(), 16u);
    EXPECT_EQ(c.searchHistory.back(), "15");
}

TEST(Settings, HistoryNamesAreUpperCaseHex)
{
    EXPECT_EQ(historyValueName("SearchHistory_", 0), "SearchHistory_0");
    EXPECT_EQ(historyValueName("SearchHistory_", 10), "SearchHistory_A");
    EXPECT_EQ(historyValueName("SearchHistory_", 15), "SearchHistory_F");
    EXPECT_EQ(historyValueName("FileHistory_", 3), "FileHistory_3");
}

TEST(Settings, RecentFilesComeBackInTheirOrderSkippingEmptySlots)
{
    MemorySettings store;
    // An empty slot does not end this list, unlike a gap in the search history: /older and /oldest
    // move up by one and the free slot goes to the end.
    store.putText("FileHistory_0", "/newest");
    store.putText("FileHistory_1", "");
    store.putText("FileHistory_2", "/older");
    store.putText("FileHistory_3", "/oldest");
    Created c;
    // Reading replaces the list, so an entry from before must not survive next to the stored ones.
    addRecentFile(c.recent, "/left over");
    create(store, c);
    EXPECT_EQ(slots(c.recent), std::vector<std::string>({"/newest", "/older", "/oldest", ""}));
    EXPECT_EQ(c.recent.fileMenu.items()[9].text, "&1 /newest");
}

TEST(Settings, SavingWritesEveryValueInItsOrder)
{
    MemorySettings store;
    TestEditor t(false);
    RecentFiles recent;
    addRecentFile(recent, "/a");
    std::vector<std::string> history = {"x", "y"};
    ASSERT_TRUE(saveSettings(store, t.ed, WindowRect{1, 2, 3, 4}, history, recent));
    // The log records the order of the writes, with right before top among the edges. All four
    // file slots are written even though one is in use, while the search history gets just the two
    // entries it has.
    EXPECT_EQ(store.writeLog,
              std::vector<std::string>({"WindowPosLeft", "WindowPosRight", "WindowPosTop", "WindowPosBottom",
                                        "InitialStatus", "SearchHistory_0", "SearchHistory_1", "FontHeight",
                                        "FontWidth", "FontName", "FileHistory_0", "FileHistory_1", "FileHistory_2",
                                        "FileHistory_3", "InitialDir", "InitialPatDir",
                                        // values of our own, after every specified one
                                        "InspectorShown", "InspectorOnLeft", "InspectorBigEndian"}));
    // Unused slots are stored as empty text, so a path from an earlier, longer list cannot come
    // back.
    EXPECT_EQ(store.stored("FileHistory_1"), SettingsValue::ofText(""));
    // The default word plus 1 << 3 for Shift-JIS; string search and a plain font add nothing.
    EXPECT_EQ(store.stored("InitialStatus"), SettingsValue::ofDword(0x0001E808)); // Shift-JIS, string search
}

TEST(Settings, TheInspectorsSwitchesComeBackAndOddValuesCountAsMissing)
{
    struct Case {
        const char* name;
        std::uint32_t shown, onLeft, bigEndian;
        InspectorSettings read;
    };
    // Just 0 and 1 are accepted. A 2 or 0xFFFFFFFF is not taken as true the way a C++ condition
    // would take it, but falls back to off.
    const Case cases[] = {
        {"all on", 1, 1, 1, {true, true, true}},
        {"all off", 0, 0, 0, {false, false, false}},
        {"neither 0 nor 1", 2, 0xFFFFFFFF, 7, {false, false, false}},
    };
    for (const Case& c : cases) {
        MemorySettings store;
        store.putDword("InspectorShown", c.shown);
        store.putDword("InspectorOnLeft", c.onLeft);
        store.putDword("InspectorBigEndian", c.bigEndian);
        Created created;
        create(store, created);
        const InspectorSettings& got = created.t.ed.inspector;
        EXPECT_EQ(got.shown, c.read.shown) << c.name;
        EXPECT_EQ(got.onLeft, c.read.onLeft) << c.name;
        EXPECT_EQ(got.bigEndian, c.read.bigEndian) << c.name;
    }
    // Saved and read again.
    MemorySettings store;
    TestEditor t(false);
    // onLeft differs from the other two, so confusing it with either of them shows up after the
    // reload.
    t.ed.inspector = {true, false, true};
    ASSERT_TRUE(saveSettings(store, t.ed, WindowRect{1, 2, 3, 4}, {}, RecentFiles{}));
    EXPECT_EQ(store.stored("InspectorShown"), SettingsValue::ofDword(1));
    EXPECT_EQ(store.stored("InspectorOnLeft"), SettingsValue::ofDword(0));
    Created again;
    create(store, again);
    EXPECT_TRUE(again.t.ed.inspector.shown);
    EXPECT_FALSE(again.t.ed.inspector.onLeft);
    EXPECT_TRUE(again.t.ed.inspector.bigEndian);
    // Without any of them: hidden, on the right, little endian.
    MemorySettings none;
    none.putDword("InitialStatus", 0x0001E800);
    Created fresh;
    create(none, fresh);
    EXPECT_FALSE(fresh.t.ed.inspector.shown || fresh.t.ed.inspector.onLeft || fresh.t.ed.inspector.bigEndian);
}

TEST(Settings, ASmallerHistoryEndsWhereItEnds)
{
    MemorySettings store;
    // Leaves a gap at 5 with an old entry behind it.
    for (int k : {0, 1, 2, 3, 4, 6})
        store.putText(historyValueName("SearchHistory_", k), "old");
    TestEditor t(false);
    RecentFiles recent;
    // Six entries fill 0 to 5 and close that gap. If the old entry 6 still counted, the reload
    // would run on into it and return seven, so saving has to end the list as well as write it.
    std::vector<std::string> history = {"a", "b", "c", "d", "e", "f"};
    ASSERT_TRUE(saveSettings(store, t.ed, WindowRect{0, 0, 9, 9}, history, recent));
    Created c;
    create(store, c);
    EXPECT_EQ(c.searchHistory, history);
}

TEST(Settings, NothingIsWrittenOnceSavingIsOffOrTheKeyCannotBeMade)
{
    TestEditor t(false);
    RecentFiles recent;
    MemorySettings refused;
    // Stands for a store in which the key cannot be made; saving has to report that and leave
    // nothing half written.
    refused.refuseCreate = true;
    EXPECT_FALSE(saveSettings(refused, t.ed, WindowRect{}, {}, recent));
    EXPECT_FALSE(refused.key);

    MemorySettings store;
    store.putText("FontName", "kept");
    // Deleting also turns saving off for what follows. Otherwise the save at the end of the
    // session would bring back the key the user had just removed.
    deleteSettings(store, t.ed);
    EXPECT_FALSE(store.key);
    EXPECT_FALSE(saveSettings(store, t.ed, WindowRect{0, 0, 5, 5}, {}, recent));
    EXPECT_FALSE(store.key);
    EXPECT_TRUE(store.writeLog.empty());
}

TEST(Settings, DeletingKeepsAParentThatHoldsOtherKeys)
{
    TestEditor t(false);
    MemorySettings store;
    store.putDword("InitialStatus", 0);
    // Set by hand, as the parent may be shared: deleting takes out our own key but must leave the
    // parent while other keys are in it.
    store.parentExists = store.parentHasOtherKeys = true;
    deleteSettings(store, t.ed);
    EXPECT_TRUE(store.parentExists);
    EXPECT_FALSE(store.key);
}

// Everything the program keeps, saved through the real file and read back
// by a new start.
struct Live {
    // Must have none of the bits 0x7B set, because they are masked off on reading and the word is
    // compared unchanged. The weight below has to be 400 or 700 for a similar reason: one bit is
    // all that is stored of it.
    std::uint32_t flags; // as kept while running
    std::int32_t mode, method;
    std::int32_t height, width, weight;
    bool italic;
    const char* face;
    WindowRect rect;
    std::vector<std::string> history;
    std::vector<std::string> recentOldestFirst;
    const char* initialDir;
    const char* patDir;
};

TEST(Settings, EveryValueAndFlagSurvivesARoundTripThroughTheFile)
{
    // Beside the plain defaults, the cases carry what a text file could easily damage: quotes, a
    // backslash, Japanese text, blanks and ampersands, negative edges and font heights, the
    // unnamed bits 19-31, a full history of sixteen and an entry of 255 characters. Five recent
    // files and two that differ just in case check that the list is stored after it was shortened.
    const Live cases[] = {
        {0x0001E800, CharCodeShiftJis, SearchString, 0, 0, 400, false, "", {100, 50, 900, 650}, {}, {}, "", ""},
        {0x00077F84,
         CharCodeUnicode,
         SearchJump,
         -16,
         8,
         700,
         true,
         "IPAGothic",
         {-20, -5, 1900, 1000},
         {"a", "あいう", "\"q\"\\"},
         {"/1", "/2", "/3", "/4", "/5"},
         "/home/u/データ",
         "/pats"},
        {0xFFF80004,
         CharCodeAscii,
         SearchHexData,
         12,
         0,
         400,
         true,
         "Noto Sans Mono CJK JP",
         {0, 0, 1, 1},
         std::vector<std::string>(16, "s"),
         {"/only"},
         "/a b",
         "/c&d"},
        {0x00000080,
         CharCodeShiftJis,
         SearchStringExactCase,
         20,
         10,
         700,
         false,
         "x",
         {5, 5, 605, 405},
         {std::string(255, 'z')},
         {"/R&D/a.bin", "/r&d/A.BIN"},
         "",
         "/p"},
    };
    for (const Live& c : cases) {
        TempDir dir;
        SettingsFile store(dir.file("Tarnwick"));
        TestEditor before(false);
        // Code, method and font are set apart from the flags, since saving takes them from the
        // live state and not from this word.
        before.ed.flags.value = c.flags;
        before.ed.view.charCodeMode = c.mode;
        before.ed.searchMethod = c.method;
        before.ed.viewFont.height = c.height;
        before.ed.viewFont.width = c.width;
        before.ed.viewFont.weight = c.weight;
        before.ed.viewFont.italic = c.italic;
        before.ed.viewFont.faceName = c.face;
        before.ed.doc.initialDir = c.initialDir;
        before.ed.initialPatDir = c.patDir;
        RecentFiles recent;
        for (const auto& p : c.recentOldestFirst)
            addRecentFile(recent, p);
        ASSERT_TRUE(saveSettings(store, before.ed, c.rect, c.history, recent)) << c.face;

        StartupSettings s = readStartupSettings(store);
        Created after;
        // Font and flags come from the first stage and have to be copied over by hand; create then
        // reads the code and method from the stored word itself, where the running flags no longer
        // have them.
        after.t.ed.viewFont = s.viewFont;
        after.t.ed.flags = s.flags;
        create(store, after);
        const Editor& a = after.t.ed;
        EXPECT_EQ(a.flags.value, c.flags) << c.face;
        EXPECT_EQ(s.showMaximized, (c.flags & status::Maximized) != 0) << c.face;
        EXPECT_EQ(s.windowRect, std::optional<WindowRect>(c.rect)) << c.face;
        EXPECT_EQ(a.view.charCodeMode, c.mode) << c.face;
        EXPECT_EQ(a.searchMethod, c.method) << c.face;
        EXPECT_EQ(a.viewFont.height, c.height) << c.face;
        EXPECT_EQ(a.viewFont.width, c.width) << c.face;
        EXPECT_EQ(a.viewFont.weight, c.weight) << c.face;
        EXPECT_EQ(a.viewFont.italic, c.italic) << c.face;
        EXPECT_EQ(a.viewFont.faceName, c.face);
        EXPECT_EQ(after.searchHistory, c.history) << c.face;
        // Compared with the list that was saved and not with the input, as five paths leave four
        // slots filled and the two spellings of /R&D/a.bin leave one.
        EXPECT_EQ(slots(after.recent), slots(recent)) << c.face;
        EXPECT_EQ(after.recent.fileMenu.items().size(), recent.fileMenu.items().size()) << c.face;
        EXPECT_EQ(a.doc.initialDir, c.initialDir) << c.face;
        EXPECT_EQ(a.initialPatDir, c.patDir) << c.face;
    }
}

TEST(Settings, AMaximizedWindowStoresItsRestoredRectangleAndOpensMaximized)
{
    MemorySettings store;
    TestEditor t(false);
    t.ed.flags.set(status::Maximized, true);
    RecentFiles recent;
    // The caller passes the rectangle the window has when restored. Saving stores it as given, and
    // Maximized travels separately in the word, so both are there for the next start.
    saveSettings(store, t.ed, WindowRect{40, 30, 840, 630}, {}, recent);
    StartupSettings s = readStartupSettings(store);
    EXPECT_TRUE(s.showMaximized);
    EXPECT_TRUE(s.flags.has(status::Maximized));
    EXPECT_EQ(s.windowRect, std::optional<WindowRect>(WindowRect{40, 30, 840, 630}));
}

TEST(Settings, ABoldItalicFontIsStoredAsBitsNotInItsName)
{
    MemorySettings store;
    TestEditor t(false);
    t.ed.viewFont.weight = 700;
    t.ed.viewFont.italic = true;
    t.ed.viewFont.faceName = "IPAGothic";
    RecentFiles recent;
    saveSettings(store, t.ed, WindowRect{0, 0, 10, 10}, {}, recent);
    EXPECT_EQ(store.stored("FontName"), SettingsValue::ofText("IPAGothic"));
    // Bits 0 and 1 carry italic and bold, which leaves the face name free of any style suffix.
    EXPECT_EQ(store.stored("InitialStatus")->dword & 0x3u, 0x3u);
    StartupSettings s = readStartupSettings(store);
    EXPECT_EQ(s.viewFont.weight, 700);
    EXPECT_TRUE(s.viewFont.italic);
    // The style is now held by the font alone; the mask also covers the code and method fields.
    EXPECT_EQ(s.flags.value & 0x7Bu, 0u);
}

TEST(Settings, ADamagedFileGivesTheSoundValuesAndDefaultsForTheRest)
{
    TempDir dir;
    SettingsFile store(dir.file("Tarnwick"));
    std::filesystem::create_directories(store.folder());
    // Each damaged line fails by itself. The right edge has control characters among its digits,
    // which costs the whole rectangle; the status word is text; history entry 1 has 256
    // characters, one more than the longest that survives the round trip above; the last path has
    // no closing quote.
    std::string text =
        "[Software\\Tarnwick\\Kestrix]\n"
        "\"WindowPosLeft\"=dword:0000000a\n"
        "\"WindowPosTop\"=dword:0000000a\n"
        "\"WindowPosRight\"=dword:00000\x01\x02\n"
        "\"WindowPosBottom\"=dword:00000100\n"
        "\"InitialStatus\"=\"oops\"\n"
        "\"FontName\"=\"IPAGothic\"\n"
        "\"SearchHistory_0\"=\"first\"\n"
        "\"SearchHistory_1\"=\"" +
        std::string(256, 's') +
        "\"\n"
        "\"SearchHistory_2\"=\"third\"\n"
        "\"FileHistory_0\"=\"/a\n";
    dir.write("Tarnwick/Kestrix.conf", text);
    StartupSettings s = readStartupSettings(store);
    EXPECT_EQ(s.flags.value, 0x0001E800u);
    EXPECT_FALSE(s.windowRect);
    // A sound value after a bad line is still read, so one error does not give up the rest of the
    // file.
    EXPECT_EQ(s.viewFont.faceName, "IPAGothic");
    Created c;
    create(store, c);
    EXPECT_EQ(c.t.ed.view.charCodeMode, CharCodeShiftJis);
    // The entry that is too long counts as a gap, so "third" is not reached although its own line
    // is sound.
    EXPECT_EQ(c.searchHistory, std::vector<std::string>({"first"}));
    EXPECT_EQ(c.recent.recentCount, 0);
}

TEST(Settings, TheSearchBoxListIsLoadedAndStoredThroughTheEditor)
{
    MemorySettings store;
    for (int k : {0, 1, 2, 4})
        store.putText(historyValueName("SearchHistory_", k), "t" + std::to_string(k));
    TestEditor t(false);
    RecentFiles recent;
    // This form takes no history vector and fills the editor's own searchHistory instead; the
    // matching saveSettings reads it from there.
    readCreationSettings(store, t.ed, recent);
    EXPECT_EQ(t.ed.searchHistory.entries(), std::vector<std::string>({"t0", "t1", "t2"}));
    // Goes to the front, which makes four entries. They now fill the gap at 3, so the old t4 would
    // follow on directly if saving left it readable.
    t.ed.searchHistory.remember("new");
    ASSERT_TRUE(saveSettings(store, t.ed, WindowRect{0, 0, 5, 5}, recent));
    TestEditor next(false);
    readCreationSettings(store, next.ed, recent);
    EXPECT_EQ(next.ed.searchHistory.entries(), std::vector<std::string>({"new", "t0", "t1", "t2"}));
}

TEST(StatusFlags, TheStoredWordIsRebuiltFromTheLiveState)
{
    struct Case {
        std::uint32_t flags;
        std::int32_t mode, method, weight;
        bool italic;
        std::uint32_t want;
    };
    // Worked through for the third case: code 2 gives 0x10, method 3 gives 0x60, bold and italic
    // give 0x03, together 0x73 on top of 0x0001E800. In the fifth the low bits of 0x7F are dropped
    // apart from Maximized, which has no other live source here and stays as 0x04.
    const Case cases[] = {
        {0x0001E800, 1, 0, 400, false, 0x0001E808},
        {0x0001E800, 0, 0, 400, false, 0x0001E800},
        {0x0001E800, 2, 3, 700, true, 0x0001E873},
        {0x0001E800, 3, 1, 400, false, 0x0001E828}, // 3 is stored as Shift-JIS
        {0x0001E87F, 0, 0, 400, false, 0x0001E804}, // stale field bits never leak
        {0xFFF80000, 1, 2, 900, false, 0xFFF8004A}, // heavier than bold is still bold
    };
    for (const Case& c : cases) {
        ViewFont font;
        font.weight = c.weight;
        font.italic = c.italic;
        EXPECT_EQ(storedStatus(StatusFlags{c.flags}, c.mode, c.method, font), c.want) << std::hex << c.flags;
    }
}

TEST(StatusFlags, EveryBitHasItsPlace)
{
    const std::uint32_t bits[] = {status::FontItalic,
                                  status::FontBold,
                                  status::Maximized,
                                  status::WindowFit,
                                  status::OpenEditProhibited,
                                  status::PatDirectExecute,
                                  status::PatMakeShowSettings,
                                  status::PatMakeLinkNames,
                                  status::PatExeShowSettings,
                                  status::PatExeKeepTimeStamp,
                                  status::PatExeBackup,
                                  status::PatExeLinkTargetFolder,
                                  status::PatExeLinkBackupFolder,
                                  status::ShowMemoryAddress,
                                  status::AlwaysOnTop};
    // Starts with the two fields of two bits each, so that a flag overlapping either of them is
    // caught in the loop.
    std::uint32_t all = status::CharCodeField | status::SearchMethodField;
    for (std::uint32_t b : bits) {
        EXPECT_EQ(b & (b - 1), 0u) << std::hex << b; // one bit each
        EXPECT_EQ(all & b, 0u) << std::hex << b;     // none shared
        all |= b;
    }
    // Fifteen flags and four field bits fill bits 0 to 18 without a hole. This also catches a flag
    // that is zero, which would pass both checks in the loop.
    EXPECT_EQ(all, 0x7FFFFu);
    EXPECT_EQ(status::kDefault, status::PatMakeLinkNames | status::PatExeKeepTimeStamp | status::PatExeBackup |
                                    status::PatExeLinkTargetFolder | status::PatExeLinkBackupFolder);
}

} // namespace
} // namespace kx
