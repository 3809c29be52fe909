/*
 * Runs the patch settings functions against an in-memory store, to pin which stored value each one
 * uses and what a missing value gives. Texts default to empty and flags to 0.
 */
#include "patch/patch_settings.h"

#include "fakes/memory_settings.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using test::MemorySettings;

TEST(PatchSettings, ThePatchBackupFolderIsItsOwnValue)
{
    MemorySettings store;
    EXPECT_EQ(readPatchBackupDir(store), "");
    store.putText("InitialDir", "/d");
    ASSERT_TRUE(writePatchBackupDir(store, "/backup"));
    // The log holds this one key, so writing the backup folder touches no other value.
    EXPECT_EQ(store.writeLog, std::vector<std::string>({"InitialPatBackupDir"}));
    EXPECT_EQ(readPatchBackupDir(store), "/backup");
    EXPECT_EQ(store.stored("InitialDir"), SettingsValue::ofText("/d"));
}

TEST(PatchSettings, AStartAloneReadsTheRunningSwitchesAndThePatchFolder)
{
    MemorySettings none;
    PatchStartSettings empty = readPatchStartSettings(none);
    EXPECT_EQ(empty.flags.value, 0u);
    EXPECT_EQ(empty.initialPatDir, "");

    MemorySettings store;
    // Both bits are stored, but the read must mask the second one out of the flags.
    store.putDword("InitialStatus", status::PatDirectExecute | status::FontBold);
    store.putText("InitialPatDir", "/pat");
    PatchStartSettings s = readPatchStartSettings(store);
    EXPECT_TRUE(s.flags.has(status::PatDirectExecute));
    EXPECT_FALSE(s.flags.has(status::FontBold)); // stored only, never running
    EXPECT_EQ(s.initialPatDir, "/pat");
}

} // namespace
} // namespace kx
