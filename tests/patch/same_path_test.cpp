/*
 * Pins SamePath as a plain byte comparison that ignores only ASCII case and resolves nothing in
 * the path.
 */
#include "patch/same_path.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(SamePath, FoldsOnlyAsciiLettersAndNeedsEqualLength)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"/tmp/bak/", "/TMP/BAK/", true},
        {"/tmp/Bak/", "/tmp/bak/", true},
        {"/tmp/bak", "/tmp/bak/", false},
        {"/tmp/./bak/", "/tmp/bak/", false},
        {"/tmp/bak\\", "/tmp/bak/", false},
        {"/tmp/\xC3\xA4/", "/tmp/\xC3\x84/", false}, // ä and Ä are not ASCII letters
        {"", "", true},
        {"[", "{", false},
    };
    // The bytes of [ and { differ by 0x20, just as a letter's two cases do, so folding must check
    // for letters first.
    for (const auto& c : cases)
        EXPECT_EQ(SamePath(c.a, c.b), c.same) << c.a << " | " << c.b;
}

} // namespace
} // namespace kx
