#pragma once
// The search box's list of earlier search texts: at most 16, the most
// recent first.

#include <cstddef>
#include <string>
#include <vector>

namespace kx {

class SearchHistory {
public:
    static constexpr std::size_t kMaxEntries = 16;

    const std::vector<std::string>& entries() const { return entries_; }
    // The list as loaded from the settings, most recent first; entries
    // beyond the limit are dropped.
    void setEntries(std::vector<std::string> entries);

    // Puts a search text at the front. The lookup ignores ASCII letter case
    // and looks at the first entry last, as the list box's own lookup does:
    // a text equal to the first entry leaves the list alone, one found
    // further down moves to the front, a new one drops the oldest when the
    // list is full.
    void remember(const std::string& text);

    // Index of the entry equal to text, letter case ignored, starting after
    // index 0 and wrapping round to it; -1 when there is none.
    int find(const std::string& text) const;

private:
    std::vector<std::string> entries_;
};

} // namespace kx
