#include "platform/path_text.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(PathText, EveryByteStringComesBackUnchanged)
{
    const std::string cases[] = {
        "",
        "/tmp/a.bin",
        "/tmp/日本.bin",
        "/tmp/\xff\xfe",
        "\x83\x65\x83\x58",   // CP932
        "\xc0\xaf",           // an overlong '/'
        "\xed\xa0\x80",       // an encoded surrogate
        "\xe6\x97",           // a cut sequence
        "a\xf0\x9f\x98\x80z", // outside the BMP
        "\xf4\x90\x80\x80",   // above U+10FFFF
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(textToPath(pathToText(bytes)), bytes);
    }
}

TEST(PathText, ValidUtf8IsShownAsItsCharactersAndOtherBytesAsEscapes)
{
    EXPECT_EQ(pathToText("/日本"), u"/日本");
    EXPECT_EQ(pathToText("a\xff"), std::u16string(u"a") + char16_t(0xDCFF));
    EXPECT_EQ(pathToText("\xf0\x9f\x98\x80"), u"\U0001F600");
    // A lone surrogate typed into a field is no byte.
    EXPECT_EQ(textToPath(std::u16string(1, char16_t(0xD800))), "\xef\xbf\xbd");
}

} // namespace
} // namespace kx
