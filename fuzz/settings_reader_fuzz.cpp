// Feeds arbitrary text to the settings reader and checks that what it keeps
// survives the writer: the written text reads back as the same values, with
// no damaged line, and writing that again gives the same text.

#include "fuzz_check.h"
#include "platform/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using kx::fuzz::check;

bool sameValues(const kx::SettingsValueList& a, const kx::SettingsValueList& b)
{
    if (a.entries().size() != b.entries().size())
        return false;
    for (std::size_t i = 0; i < a.entries().size(); ++i)
        if (a.entries()[i].first != b.entries()[i].first || !(a.entries()[i].second == b.entries()[i].second))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kx::ParsedSettings first = kx::parseSettingsText(text);
    // Each line is kept as a value, skipped, or counted as damaged, once:
    // never more of those than lines.
    const std::size_t lines = std::size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    check(first.damagedLines >= 0 && std::size_t(first.damagedLines) + first.values.entries().size() <= lines);
    const std::string written = kx::formatSettingsText(first.values);
    const kx::ParsedSettings again = kx::parseSettingsText(written);
    check(again.damagedLines == 0);
    check(sameValues(first.values, again.values));
    check(kx::formatSettingsText(again.values) == written);
    return 0;
}
