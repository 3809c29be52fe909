// The replace window's and the go-to dialog's lists in the settings: values
// of their own, written after the settings file's long-standing values,
// read back as the search box's list is.

#include "fakes/memory_settings.h"
#include "fakes/test_editor.h"
#include "shell/recent_files.h"
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kx {
namespace {

using test::MemorySettings;
using test::TestEditor;

// Saves with one editor and reads with another, so the lists can only have travelled through the
// store.
TEST(AddedHistories, ComeBackInTheirOrderWrittenAfterTheLongStandingValues)
{
    MemorySettings store;
    RecentFiles recent;
    {
        // The inner scope ends the saving editor before the reading one is made.
        TestEditor t(false);
        t.ed.replaceFindHistory.setEntries({"find2", "find1"});
        t.ed.replaceWithHistory.setEntries({"with"});
        t.ed.gotoHistory.setEntries({"#10", "+4", "1Fh"});
        ASSERT_TRUE(saveSettings(store, t.ed, WindowRect{0, 0, 9, 9}, recent));
    }
    // After the last long-standing value, among the other values of our own.
    const auto last = std::find(store.writeLog.begin(), store.writeLog.end(), "InitialPatDir");
    // The search gives end() when the value was never written, and the position checks below would
    // then compare against nothing useful, so the test stops here.
    ASSERT_NE(last, store.writeLog.end());
    std::vector<std::string> added;
    for (auto it = store.writeLog.begin(); it != store.writeLog.end(); ++it)
        if (it->rfind("Replace", 0) == 0 || it->rfind("Goto", 0) == 0) {
            // The log keeps writes in order, so a later iterator means a later write.
            EXPECT_GT(it, last) << *it;
            added.push_back(*it);
        }
    // Each list numbers its own entries from 0, and the lists follow one another whole: both
    // replace lists first, then the go-to list.
    EXPECT_EQ(added, (std::vector<std::string>{"ReplaceFindHistory_0", "ReplaceFindHistory_1", "ReplaceWithHistory_0",
                                               "GotoHistory_0", "GotoHistory_1", "GotoHistory_2"}));
    TestEditor t(false);
    readCreationSettings(store, t.ed, recent);
    EXPECT_EQ(t.ed.replaceFindHistory.entries(), (std::vector<std::string>{"find2", "find1"}));
    EXPECT_EQ(t.ed.replaceWithHistory.entries(), (std::vector<std::string>{"with"}));
    EXPECT_EQ(t.ed.gotoHistory.entries(), (std::vector<std::string>{"#10", "+4", "1Fh"}));
    // The new lists must not spill into the search box's list, which was never filled here.
    EXPECT_TRUE(t.ed.searchHistory.entries().empty());
}

TEST(AddedHistories, EmptyListsWriteNothingAndAStoreWithoutThemReadsEmpty)
{
    MemorySettings store;
    store.putText("SearchHistory_0", "s");
    // Emptying the log leaves only the names that the save below writes.
    store.writeLog.clear();
    RecentFiles recent;
    TestEditor t(false);
    readCreationSettings(store, t.ed, recent);
    EXPECT_TRUE(t.ed.replaceFindHistory.entries().empty());
    EXPECT_TRUE(t.ed.gotoHistory.entries().empty());
    EXPECT_EQ(t.ed.searchHistory.entries(), (std::vector<std::string>{"s"}));
    ASSERT_TRUE(saveSettings(store, t.ed, WindowRect{0, 0, 9, 9}, recent));
    for (const std::string& name : store.writeLog) {
        EXPECT_EQ(name.find("Replace"), std::string::npos) << name;
        EXPECT_EQ(name.find("Goto"), std::string::npos) << name;
    }
    // Shows that the save did run to its long-standing values, so the missing names above are not
    // just the result of an empty log.
    EXPECT_NE(std::find(store.writeLog.begin(), store.writeLog.end(), "InitialPatDir"), store.writeLog.end());
}

TEST(AddedHistories, ATextThatWouldNotReadBackIsLeftOutAndAShorterListEndsThere)
{
    // The search box's list is stored by the same rule as the added ones.
    const struct {
        const char* prefix;
        // A pointer to member lets the same steps run on either list of an editor.
        SearchHistory Editor::*history;
    } lists[] = {
        {"GotoHistory_", &Editor::gotoHistory},
        {"SearchHistory_", &Editor::searchHistory},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.prefix);
        MemorySettings store;
        // Five old values are more than the new list will hold, so indexes past its end still have
        // something to read if the save does not close the list.
        for (int k = 0; k < 5; ++k)
            store.putText(historyValueName(list.prefix, k), "old");
        RecentFiles recent;
        {
            TestEditor t(false);
            (t.ed.*list.history).setEntries({"a", std::string(256, 'x'), "b"});
            ASSERT_TRUE(saveSettings(store, t.ed, WindowRect{0, 0, 9, 9}, recent));
        }
        TestEditor t(false);
        readCreationSettings(store, t.ed, recent);
        // The text of 256 characters is dropped without cutting off "b" behind it, and none of the
        // values "old" shows up after the two that remain.
        EXPECT_EQ((t.ed.*list.history).entries(), (std::vector<std::string>{"a", "b"}));
    }
}

} // namespace
} // namespace kx
