#pragma once
// Making and closing room in the document's bytes. Growth answers false and
// leaves the document as it was when the storage cannot be made; the moves
// assume the room is there.

#include "core/document.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kx {

// Capacity for `needed` bytes, grown to `target` (at least `needed`) when
// short. Lengths stay signed 32-bit.
inline bool ensureCapacity(Document& doc, std::int64_t needed, std::int64_t target)
{
    if (needed <= doc.capacity())
        return true;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    if (needed > kMax)
        return false;
    if (target < needed || target > kMax)
        target = needed;
    return doc.resizeStorage(std::int32_t(target));
}

// Typing grows the storage by one step at a time.
inline bool growForTyping(Document& doc, std::int64_t newLength)
{
    return ensureCapacity(doc, newLength, std::int64_t(doc.capacity()) + kStorageStep);
}

// Undo, redo and paste grow it by what they insert, and by at least a
// quarter of the capacity: a long run of pastes at the end of a large
// document then moves the block only now and then (amortised constant time,
// where growing by exactly k moves it every time something is mapped after
// it). When that much cannot be had, exactly k more is tried, so the memory
// it takes never refuses an edit that fits.
inline bool growBy(Document& doc, std::int64_t newLength, std::int64_t k)
{
    if (newLength <= doc.capacity())
        return true;
    const std::int64_t capacity = doc.capacity();
    const std::int64_t exact = capacity + k;
    const std::int64_t roomy =
        std::min<std::int64_t>(std::max(exact, capacity + capacity / 4), std::numeric_limits<std::int32_t>::max());
    return (roomy > exact && ensureCapacity(doc, newLength, roomy)) || ensureCapacity(doc, newLength, exact);
}

// Room for `needed` bytes in the same amortised steps.
inline bool growTo(Document& doc, std::int64_t needed) { return growBy(doc, needed, needed - doc.capacity()); }

// Moves [p, length) up by k and adds k to the length.
inline void insertGap(Document& doc, std::int32_t p, std::int32_t k)
{
    std::memmove(doc.bytes() + p + k, doc.bytes() + p, std::size_t(doc.length - p));
    doc.length += k;
}

inline void insertBytes(Document& doc, std::int32_t p, const std::uint8_t* bytes, std::int32_t k)
{
    insertGap(doc, p, k);
    if (k > 0)
        std::memcpy(doc.bytes() + p, bytes, std::size_t(k));
}

// Moves [p + k, length) down to p and subtracts k from the length.
inline void removeRange(Document& doc, std::int32_t p, std::int32_t k)
{
    std::memmove(doc.bytes() + p, doc.bytes() + p + k, std::size_t(doc.length - p - k));
    doc.length -= k;
}

// Removes `removeCount` bytes at pos and puts `stored` there, with one move
// of the tail; the storage must already hold the result.
inline void replaceRange(Document& doc, std::int32_t pos, std::int32_t removeCount, const std::uint8_t* stored,
                         std::int32_t storedCount)
{
    std::uint8_t* b = doc.bytes();
    std::memmove(b + pos + storedCount, b + pos + removeCount, std::size_t(doc.length - pos - removeCount));
    if (storedCount > 0)
        std::memcpy(b + pos, stored, std::size_t(storedCount));
    doc.length += storedCount - removeCount;
}

} // namespace kx
