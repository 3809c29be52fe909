// The settings file and the in-memory store the logic tests use must behave
// alike, or tests over the fake prove nothing about the real store.

#include "platform/settings_file.h"

#include "fakes/memory_settings.h"
#include "fakes/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kx {
namespace {

using Entries = std::vector<SettingsValueList::Entry>;

// Runs the contract against real files. dir is declared first because the store's path is built
// from it. contents parses the file directly instead of using openKey, so the checks see what is
// on disk independently of the code under test.
struct FileStore {
    test::TempDir dir;
    SettingsFile store{dir.path() + "/Tarnwick"};
    // The key's values in their stored order; nothing when it does not exist.
    std::optional<Entries> contents() const
    {
        if (!std::filesystem::exists(store.path()))
            return std::nullopt;
        return parseSettingsText(test::readFile(store.path())).values.entries();
    }
    bool parentExists() const { return std::filesystem::exists(store.folder()); }
};

// Runs the same contract against the fake and reads its fields directly. The tests rely on the
// names store, contents and parentExists, so another store type needs all three.
struct MemoryStore {
    test::MemorySettings store;
    std::optional<Entries> contents() const
    {
        if (!store.key)
            return std::nullopt;
        return store.key->entries();
    }
    bool parentExists() const { return store.parentExists; }
};

template <class Store> class SettingsStoreContract : public ::testing::Test {
protected:
    Store s;
    // Returning the interface keeps the tests to what both stores share.
    SettingsStore& store() { return s.store; }

    void storeValues(const std::vector<std::pair<std::string, std::uint32_t>>& values)
    {
        auto key = store().createKey();
        ASSERT_TRUE(key);
        for (const auto& [name, v] : values)
            key->set(name, SettingsValue::ofDword(v));
        ASSERT_TRUE(key->close());
    }
    std::vector<std::string> storedNames() const
    {
        std::vector<std::string> names;
        if (auto c = s.contents())
            for (const auto& [name, value] : *c)
                names.push_back(name);
        return names;
    }
};

using Stores = ::testing::Types<FileStore, MemoryStore>;
TYPED_TEST_SUITE(SettingsStoreContract, Stores);

// The base class depends on the type parameter, so its members are found only through this->.
TYPED_TEST(SettingsStoreContract, ACreatedKeyExistsOnlyOnceItIsClosed)
{
    EXPECT_FALSE(this->store().openKey());
    auto key = this->store().createKey();
    ASSERT_TRUE(key);
    // Creating the key already makes the parent, while the key itself stays invisible to openKey
    // and contents until close.
    EXPECT_TRUE(this->s.parentExists());
    key->set("Width", SettingsValue::ofDword(5));
    EXPECT_EQ(key->query("width"), SettingsValue::ofDword(5)); // names ignore case
    EXPECT_FALSE(this->store().openKey());
    EXPECT_FALSE(this->s.contents());
    ASSERT_TRUE(key->close());
    auto read = this->store().openKey();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->query("Width"), SettingsValue::ofDword(5));
}

TYPED_TEST(SettingsStoreContract, AKeyDroppedWithoutClosingStoresNothing)
{
    // The returned key is a temporary and is destroyed at the end of the statement without close,
    // so its value is dropped.
    this->store().createKey()->set("Lost", SettingsValue::ofDword(1));
    EXPECT_FALSE(this->store().openKey());
    this->storeValues({{"A", 1}});
    this->store().createKey()->set("A", SettingsValue::ofDword(2));
    EXPECT_EQ(this->store().openKey()->query("A"), SettingsValue::ofDword(1));
}

TYPED_TEST(SettingsStoreContract, ValuesWrittenThisTimeComeFirstInTheirOrderThenTheKeptOnes)
{
    this->storeValues({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
    auto key = this->store().createKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->query("b"), SettingsValue::ofDword(2)); // kept values are visible while writing
    // The writes give the order c, x, a, and the second write to c does not move it. Removing x
    // leaves c and a; of the kept values d is removed and b was not written, so b comes last: c,
    // a, b.
    key->set("c", SettingsValue::ofDword(30));
    key->set("x", SettingsValue::ofDword(9));
    key->set("a", SettingsValue::ofDword(10));
    key->set("c", SettingsValue::ofDword(31)); // a second write keeps its place
    key->remove("d");
    key->remove("x");
    ASSERT_TRUE(key->close());
    EXPECT_EQ(this->storedNames(), (std::vector<std::string>{"c", "a", "b"}));
    auto read = this->store().openKey();
    EXPECT_EQ(read->query("c"), SettingsValue::ofDword(31));
    EXPECT_EQ(read->query("a"), SettingsValue::ofDword(10));
    EXPECT_FALSE(read->query("d"));
    EXPECT_FALSE(read->query("x"));
}

TYPED_TEST(SettingsStoreContract, AReadKeyIsASnapshotThatStoresNothing)
{
    this->storeValues({{"A", 1}});
    auto read = this->store().openKey();
    ASSERT_TRUE(read);
    // A key from openKey accepts writes, but they change only its own copy. Its close reports
    // success and still stores nothing.
    read->set("A", SettingsValue::ofDword(7));
    read->set("B", SettingsValue::ofText("t"));
    EXPECT_EQ(read->query("A"), SettingsValue::ofDword(7));
    // A save made meanwhile must not show in the open key, which keeps its own 7 while the store
    // holds 2.
    this->storeValues({{"A", 2}});
    EXPECT_EQ(read->query("A"), SettingsValue::ofDword(7));
    EXPECT_TRUE(read->close());
    auto again = this->store().openKey();
    EXPECT_EQ(again->query("A"), SettingsValue::ofDword(2));
    EXPECT_FALSE(again->query("B"));
}

TYPED_TEST(SettingsStoreContract, ClosingTwiceDoesNotUndoALaterSave)
{
    auto first = this->store().createKey();
    first->set("A", SettingsValue::ofDword(1));
    ASSERT_TRUE(first->close());
    this->storeValues({{"A", 2}});
    // The second close has nothing left to do and reports success. Writing its values again would
    // put A back from 2 to 1.
    EXPECT_TRUE(first->close());
    EXPECT_EQ(this->store().openKey()->query("A"), SettingsValue::ofDword(2));
}

TYPED_TEST(SettingsStoreContract, DeletingRemovesTheKeyAndItsEmptyParent)
{
    EXPECT_TRUE(this->store().deleteKey()); // a missing key counts as removed
    this->storeValues({{"A", 1}});
    EXPECT_TRUE(this->store().deleteKey());
    EXPECT_FALSE(this->store().openKey());
    EXPECT_FALSE(this->s.contents());
    EXPECT_FALSE(this->s.parentExists());
    // A key written again starts empty.
    auto key = this->store().createKey();
    // Values from before the deletion must not reappear in the new key.
    EXPECT_FALSE(key->query("A"));
    ASSERT_TRUE(key->close());
    // A key closed without any value still exists: openKey returns it, with no names in it.
    auto read = this->store().openKey();
    ASSERT_TRUE(read);
    EXPECT_TRUE(this->storedNames().empty());
}

} // namespace
} // namespace kx
