/*
 * Checks the round trip between the window's state and a settings store held in memory. Startup
 * settings are read from the store and handed to the window along with it, and closing the window
 * writes the state back. The stored values are therefore compared after the close. Once the
 * settings have been deleted, a close must leave the store without its key.
 */
#include "shell/qt/main_window.h"

#include "fakes/memory_settings.h"
#include "fakes/test_editor.h"
#include "shell/settings.h"
#include "widgets/event_wait.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace kx {
namespace {

using test::settle;

using test::MemorySettings;

// The value is dereferenced at once, so the name must already be stored. The cast to signed lets a
// negative coordinate come back as negative.
std::int32_t storedInt(const MemorySettings& s, const char* name) { return std::int32_t(s.stored(name)->dword); }

TEST(MainWindowSettings, WhatOneRunSavesTheNextRunReads)
{
    test::TempDir dir;
    std::string file = dir.write("a.bin", "data");
    MemorySettings store;
    store.putDword("InitialStatus", 0x0001E800 | 0x10 | 0x40 | 0x2); // Unicode, data search, bold
    store.putText("SearchHistory_0", "needle");
    store.putText("FileHistory_0", "/older.bin");
    QRect want;
    {
        // The inner block destroys the window before the store is examined.
        StartupSettings startup = readStartupSettings(store);
        MainWindow w(&store, &startup);
        EXPECT_EQ(w.editor().viewFont.weight, 700);
        EXPECT_EQ(w.editor().view.charCodeMode, CharCodeUnicode);
        EXPECT_EQ(w.editor().searchMethod, SearchHexData);
        EXPECT_EQ(w.editor().searchHistory.entries(), std::vector<std::string>({"needle"}));
        w.setGeometry(120, 90, 640, 400);
        w.show();
        settle();
        w.loadFromCommandLine(file);
        // Loading puts the file in front, so "/older.bin" moves from slot 0 to slot 1.
        EXPECT_EQ(w.recentFiles().recentFiles[0], file);
        // What is stored is the outer rectangle, as the user sees the window.
        want = w.frameGeometry();
        ASSERT_TRUE(w.close());
    }
    EXPECT_EQ(storedInt(store, "WindowPosLeft"), want.left());
    EXPECT_EQ(storedInt(store, "WindowPosTop"), want.top());
    // The stored right edge lies one past the last pixel: a 640-wide frame at 120 gives 760, while
    // QRect::right() would give 759.
    EXPECT_EQ(storedInt(store, "WindowPosRight"), want.left() + want.width());
    EXPECT_EQ(storedInt(store, "WindowPosBottom"), want.top() + want.height());
    EXPECT_EQ(store.stored("InitialStatus")->dword, 0x0001E800u | 0x10 | 0x40 | 0x2);
    EXPECT_EQ(store.stored("FileHistory_0"), SettingsValue::ofText(file));
    EXPECT_EQ(store.stored("FileHistory_1"), SettingsValue::ofText("/older.bin"));
    EXPECT_EQ(store.stored("SearchHistory_0"), SettingsValue::ofText("needle"));
}

TEST(MainWindowSettings, AMaximizedWindowSavesItsNormalRectangle)
{
    MemorySettings store;
    StartupSettings startup = readStartupSettings(store);
    MainWindow w(&store, &startup);
    w.setGeometry(50, 60, 500, 300);
    w.showMaximized();
    settle();
    ASSERT_TRUE(w.close());
    EXPECT_NE(store.stored("InitialStatus")->dword & status::Maximized, 0u);
    EXPECT_EQ(storedInt(store, "WindowPosLeft"), 50);
    // The edge comes from the rectangle set before maximizing, 50 + 500, and not from the screen's
    // width. The sum holds where the platform adds no frame at the sides.
    EXPECT_EQ(storedInt(store, "WindowPosRight"), 550);
    EXPECT_TRUE(readStartupSettings(store).showMaximized);
}

TEST(MainWindowSettings, NothingIsSavedOnceTheSettingsAreDeleted)
{
    MemorySettings store;
    MainWindow w(&store);
    deleteSettings(store, w.editor());
    ASSERT_TRUE(w.close());
    // Closing normally writes the settings, so a missing key shows that the close did not create
    // it again.
    EXPECT_FALSE(store.key);
}

} // namespace
} // namespace kx
