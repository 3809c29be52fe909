#pragma once
// The text a form's one-pass clipboard writer gives for [s, e), held to the
// room it measured first: nothing written past it, never longer than it, and
// exactly as long when `exact`.

#include "core/document.h"
#include "core/text_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kx::test {

inline std::string writtenText(const Document& doc, std::int32_t s, std::int32_t e, TextForm form, std::int32_t mode,
                               bool exact)
{
    const std::size_t capacity = clipboardTextCapacity(doc, s, e, form, mode);
    std::string text(capacity + 1, '\x55');
    const std::size_t length = writeClipboardText(text.data(), doc, s, e, form, mode);
    EXPECT_EQ(text.back(), '\x55'); // nothing past the room
    EXPECT_LE(length, capacity);
    if (exact) {
        EXPECT_EQ(length, capacity);
    }
    text.resize(std::min(length, capacity));
    return text;
}

} // namespace kx::test
