#pragma once
// A document holding given bytes, its storage exactly as long, so that a
// read past the end is caught by the sanitizers.

#include "core/document.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kx::test {

inline void setDocumentBytes(Document& doc, const std::vector<std::uint8_t>& bytes)
{
    doc.resizeStorage(std::int32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), doc.bytes());
    doc.length = std::int32_t(bytes.size());
}

inline Document documentOf(const std::vector<std::uint8_t>& bytes)
{
    Document doc;
    setDocumentBytes(doc, bytes);
    return doc;
}

} // namespace kx::test
