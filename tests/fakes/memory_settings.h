#pragma once
// A settings store in memory that keeps its values as the settings file
// does, remembers the order values were written in and can be told to refuse
// creating its key.

#include "platform/settings_store.h"

#include <optional>
#include <string>
#include <vector>

namespace kx::test {

class MemorySettings : public SettingsStore {
public:
    std::optional<SettingsValueList> key; // nothing: the key does not exist
    bool parentExists = false;
    bool parentHasOtherKeys = false;
    bool refuseCreate = false;
    std::vector<std::string> writeLog; // names in the order they were set
    int closes = 0;

    std::unique_ptr<SettingsKey> openKey() override;
    std::unique_ptr<SettingsKey> createKey() override;
    bool deleteKey() override;

    // Test helpers on the stored key (created when missing).
    void putDword(const std::string& name, std::uint32_t v);
    void putText(const std::string& name, const std::string& t);
    std::optional<SettingsValue> stored(const std::string& name) const;
};

} // namespace kx::test
