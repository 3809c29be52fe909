#pragma once
// The store of the program's settings: one key (Software\Tarnwick\Kestrix)
// holding named, typed values, 32-bit DWORDs and texts, as a registry key
// would. A key opened for reading is a snapshot; a key opened for writing
// collects the changes and stores them all at once when it is closed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kx {

// The one key the program keeps its settings in.
inline constexpr const char* kSettingsKeyName = "Software\\Tarnwick\\Kestrix";

struct SettingsValue {
    enum class Type { Dword, Text };
    Type type = Type::Dword;
    std::uint32_t dword = 0; // Dword
    std::string text;        // Text: the bytes, no terminating zero

    static SettingsValue ofDword(std::uint32_t v) { return {Type::Dword, v, {}}; }
    static SettingsValue ofText(std::string t) { return {Type::Text, 0, std::move(t)}; }
    bool operator==(const SettingsValue&) const = default;
};

// The values of a key in the order they were first set. Finding and setting
// a name take constant time, whatever the number of names (a foreign file
// may hold tens of thousands); removing one moves the later ones.
class SettingsValueList {
public:
    using Entry = std::pair<std::string, SettingsValue>;
    const SettingsValue* find(std::string_view name) const;
    // A new name goes to the end; a known one keeps its place.
    void set(std::string_view name, SettingsValue value);
    bool remove(std::string_view name);
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
    // The name with its ASCII letters in lower case: where its entry stands.
    std::unordered_map<std::string, std::size_t> index_;
};

class SettingsKey {
public:
    virtual ~SettingsKey() = default;
    virtual std::optional<SettingsValue> query(std::string_view name) const = 0;
    virtual void set(std::string_view name, SettingsValue value) = 0;
    virtual void remove(std::string_view name) = 0;
    // Stores what was set and removed. False when it could not be stored, in
    // which case the store is as it was before the key was created.
    virtual bool close() = 0;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The key as it is now, never creating it; nothing when it does not exist
    // or cannot be read.
    virtual std::unique_ptr<SettingsKey> openKey() = 0;
    // The key for writing, created (with its parent) when missing; nothing
    // when it cannot be made or when writing would lose what it holds.
    virtual std::unique_ptr<SettingsKey> createKey() = 0;
    // Removes the key, then its parent when nothing else is left in it.
    // False when the key could not be removed (a key that did not exist
    // counts as removed).
    virtual bool deleteKey() = 0;
    // Where a user finds the settings (a file's path), for messages; empty
    // for a store that has no such place.
    virtual std::string location() const { return {}; }
};

// Text values come back through a 256-byte buffer with its terminating zero,
// so a text of 256 bytes or more does not fit.
inline constexpr std::size_t kMaxSettingsText = 255;

// Reads a DWORD; false, leaving the destination alone, when the value is
// missing or is not a DWORD.
bool readDword(const SettingsKey& key, std::string_view name, std::uint32_t& destination);
bool readDword(const SettingsKey& key, std::string_view name, std::int32_t& destination);
// Reads a text; false, leaving the destination alone, when the value is
// missing, is not a text, or does not fit.
bool readString(const SettingsKey& key, std::string_view name, std::string& destination);
void writeDword(SettingsKey& key, std::string_view name, std::uint32_t value);
// The text up to its first zero byte, as a C string would give it.
void writeString(SettingsKey& key, std::string_view name, std::string_view text);

} // namespace kx
