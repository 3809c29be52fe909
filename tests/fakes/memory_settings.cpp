/*
 * Hands out keys that work on copies of the stored values. A writable key collects its changes in
 * two lists and replaces the stored list on the first close(); a key opened for reading never
 * writes back. Keys refer to the store, so it must outlive them.
 */
#include "fakes/memory_settings.h"

namespace kx::test {
namespace {

// A key opened for reading is a snapshot. A key opened for writing behaves
// as the settings file does: nothing exists until close(), which stores what
// was written in this session first, in the order written, then whatever
// else the key held.
class MemoryKey : public SettingsKey {
public:
    MemoryKey(MemorySettings& store, bool writable)
        : store_(store), writable_(writable), kept_(store.key ? *store.key : SettingsValueList())
    {
    }
    std::optional<SettingsValue> query(std::string_view name) const override
    {
        // Values set in this session hide those the key held before.
        const SettingsValue* v = written_.find(name);
        if (!v)
            v = kept_.find(name);
        return v ? std::optional<SettingsValue>(*v) : std::nullopt;
    }
    void set(std::string_view name, SettingsValue value) override
    {
        if (!writable_) {
            // Changes only the snapshot and is lost with it.
            kept_.set(name, std::move(value));
            return;
        }
        store_.writeLog.emplace_back(name);
        // A name may stand in one list only, or close() would set the old value after the new one.
        // With A and B held, setting B leaves A in kept_, and close() stores B, then A.
        if (!written_.find(name))
            kept_.remove(name);
        written_.set(name, std::move(value));
    }
    void remove(std::string_view name) override
    {
        written_.remove(name);
        kept_.remove(name);
    }
    bool close() override
    {
        // Counts every call, including repeated ones and those on reading keys, which store
        // nothing.
        ++store_.closes;
        if (!writable_ || closed_)
            return true;
        closed_ = true;
        SettingsValueList all = written_;
        for (const auto& [name, value] : kept_.entries())
            all.set(name, value);
        store_.key = std::move(all);
        return true;
    }

private:
    MemorySettings& store_;
    bool writable_;
    bool closed_ = false;
    SettingsValueList written_;
    SettingsValueList kept_;
};

} // namespace

std::unique_ptr<SettingsKey> MemorySettings::openKey()
{
    if (!key)
        return nullptr;
    return std::make_unique<MemoryKey>(*this, false);
}

std::unique_ptr<SettingsKey> MemorySettings::createKey()
{
    if (refuseCreate)
        return nullptr;
    // Set at once, while the key itself appears only at close().
    parentExists = true;
    return std::make_unique<MemoryKey>(*this, true);
}

bool MemorySettings::deleteKey()
{
    key.reset();
    // The parent goes too unless something else is in it.
    if (!parentHasOtherKeys)
        parentExists = false;
    return true;
}

void MemorySettings::putDword(const std::string& name, std::uint32_t v)
{
    if (!key)
        key.emplace();
    key->set(name, SettingsValue::ofDword(v));
}

void MemorySettings::putText(const std::string& name, const std::string& t)
{
    if (!key)
        key.emplace();
    key->set(name, SettingsValue::ofText(t));
}

std::optional<SettingsValue> MemorySettings::stored(const std::string& name) const
{
    if (!key)
        return std::nullopt;
    const SettingsValue* v = key->find(name);
    return v ? std::optional<SettingsValue>(*v) : std::nullopt;
}

} // namespace kx::test
