#include "fakes/memory_settings.h"

namespace kx::test {
namespace {

class MemoryKey : public SettingsKey {
public:
    MemoryKey(MemorySettings& store, bool writable)
        : store_(store), writable_(writable), values_(*store.key)
    {}
    std::optional<SettingsValue> query(std::string_view name) const override
    {
        const SettingsValue* v = values_.find(name);
        return v ? std::optional<SettingsValue>(*v) : std::nullopt;
    }
    void set(std::string_view name, SettingsValue value) override
    {
        if (writable_)
            store_.writeLog.emplace_back(name);
        values_.set(name, std::move(value));
    }
    void remove(std::string_view name) override { values_.remove(name); }
    bool close() override
    {
        ++store_.closes;
        if (writable_)
            store_.key = values_;
        return true;
    }

private:
    MemorySettings& store_;
    bool writable_;
    SettingsValueList values_;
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
    if (!key)
        key.emplace();
    parentExists = true;
    return std::make_unique<MemoryKey>(*this, true);
}

bool MemorySettings::deleteKey()
{
    key.reset();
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
