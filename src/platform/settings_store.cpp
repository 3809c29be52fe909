#include "platform/settings_store.h"
#include "platform/ascii.h"

#include <algorithm>

namespace kx {

bool sameSettingsName(std::string_view a, std::string_view b) { return equalIgnoringAsciiCase(a, b); }

const SettingsValue* SettingsValueList::find(std::string_view name) const
{
    for (const auto& e : entries_)
        if (sameSettingsName(e.first, name))
            return &e.second;
    return nullptr;
}

void SettingsValueList::set(std::string_view name, SettingsValue value)
{
    for (auto& e : entries_)
        if (sameSettingsName(e.first, name)) {
            e.second = std::move(value);
            return;
        }
    entries_.emplace_back(std::string(name), std::move(value));
}

bool SettingsValueList::remove(std::string_view name)
{
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return sameSettingsName(e.first, name); });
    if (it == entries_.end())
        return false;
    entries_.erase(it);
    return true;
}

bool readDword(const SettingsKey& key, std::string_view name, std::uint32_t& destination)
{
    auto v = key.query(name);
    if (!v || v->type != SettingsValue::Type::Dword)
        return false;
    destination = v->dword;
    return true;
}

bool readDword(const SettingsKey& key, std::string_view name, std::int32_t& destination)
{
    std::uint32_t u = 0;
    if (!readDword(key, name, u))
        return false;
    destination = std::int32_t(u);
    return true;
}

bool readString(const SettingsKey& key, std::string_view name, std::string& destination)
{
    auto v = key.query(name);
    if (!v || v->type != SettingsValue::Type::Text || v->text.size() > kMaxSettingsText)
        return false;
    // A zero byte would end the text early; such a value is not one we wrote.
    if (v->text.find('\0') != std::string::npos)
        return false;
    destination = v->text;
    return true;
}

void writeDword(SettingsKey& key, std::string_view name, std::uint32_t value)
{
    key.set(name, SettingsValue::ofDword(value));
}

void writeString(SettingsKey& key, std::string_view name, std::string_view text)
{
    key.set(name, SettingsValue::ofText(std::string(text.substr(0, text.find('\0')))));
}

} // namespace kx
