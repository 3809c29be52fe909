/*
 * Keeps a bounded list by moving or inserting the newest text at the front, with remember relying
 * on find to spot a repeat.
 */
#include "core/search_history.h"
#include "platform/ascii.h"

namespace kx {

// Texts are UTF-8, whose multi-byte sequences hold no ASCII bytes, so
// folding byte by byte touches letters only.

void SearchHistory::setEntries(std::vector<std::string> entries)
{
    entries_.clear();
    for (auto& e : entries) {
        if (entries_.size() == kMaxEntries)
            break;
        entries_.push_back(std::move(e));
    }
}

int SearchHistory::find(const std::string& text) const
{
    const std::size_t n = entries_.size();
    // With three entries the order is 1, 2, 0; an empty list skips the loop, so k % n never
    // divides by zero.
    for (std::size_t k = 1; k <= n; ++k) {
        const std::size_t i = k % n;
        if (equalIgnoringAsciiCase(entries_[i], text))
            return int(i);
    }
    return -1;
}

void SearchHistory::remember(const std::string& text)
{
    if (text.empty())
        return;
    const int found = find(text);
    if (found == 0)
        return;
    // Removing first keeps a full list at 16 after the insert.
    if (found > 0)
        entries_.erase(entries_.begin() + found);
    else if (entries_.size() >= kMaxEntries)
        entries_.erase(entries_.begin() + std::ptrdiff_t(kMaxEntries - 1), entries_.end());
    entries_.insert(entries_.begin(), text);
}

} // namespace kx
