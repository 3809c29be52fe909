/*
 * Keeps settings values in a vector, for their order, and a map from lower-cased name to vector
 * position, for lookup. The two must change together, or a lookup lands on the wrong entry. The
 * typed readers go through a key's query() and assign the destination only after their checks
 * pass; the writers only call set(), so storing waits for the key's close().
 */
#include "platform/settings_store.h"
#include "platform/ascii.h"

#include <cstddef>

namespace kx {

namespace {

std::string foldedName(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = asciiLower(c);
    return folded;
}

} // namespace

const SettingsValue* SettingsValueList::find(std::string_view name) const
{
    const auto it = index_.find(foldedName(name));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void SettingsValueList::set(std::string_view name, SettingsValue value)
{
    // The size before the append is the new entry's position. A known name keeps its first
    // spelling: "FontName" then "fontname" leaves one entry, "FontName", with the second value.
    const auto [it, isNew] = index_.try_emplace(foldedName(name), entries_.size());
    if (isNew)
        entries_.emplace_back(std::string(name), std::move(value));
    else
        entries_[it->second].second = std::move(value);
}

bool SettingsValueList::remove(std::string_view name)
{
    const auto it = index_.find(foldedName(name));
    if (it == index_.end())
        return false;
    // Copied out first, since erasing the map entry invalidates the iterator.
    const std::size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + std::ptrdiff_t(at));
    // Later entries have moved down one: removing position 1 of 4 turns 2 and 3 into 1 and 2.
    for (std::size_t i = at; i < entries_.size(); ++i)
        index_[foldedName(entries_[i].first)] = i;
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
    // Same 32 bits read as signed: fffffff0 becomes -16.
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
