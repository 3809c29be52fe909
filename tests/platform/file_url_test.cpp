/*
 * Feeds file URLs, and lists of them, to the parser and compares the resulting paths byte for
 * byte. An accepted URL gives a path, a refused one an empty result. In a list, entries without a
 * local path are passed over.
 */
#include "platform/file_url.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>

namespace kx {
namespace {

TEST(FileUrl, LocalPathsKeepTheBytesOfTheirEscapes)
{
    // Paths are plain byte strings: %83%65 has to give the two bytes 0x83 0x65, whatever encoding
    // the name is in.
    const std::pair<const char*, std::string> cases[] = {
        {"file:///tmp/a.bin", "/tmp/a.bin"},
        {"file:///tmp/b%20c.bin", "/tmp/b c.bin"},
        {"FILE:///x", "/x"},
        {"file://localhost/tmp/x", "/tmp/x"},
        {"file:/tmp/x", "/tmp/x"},
        {"file:///tmp/%E6%97%A5%E6%9C%AC.bin", "/tmp/日本.bin"},
        {"file:///tmp/%ff%FE.bin", "/tmp/\xff\xfe.bin"},                     // not UTF-8: the bytes as they are
        {"file:///tmp/%83%65%83%58%83%67", "/tmp/\x83\x65\x83\x58\x83\x67"}, // a CP932 name
        {"file:///tmp/a%23b%3Fc", "/tmp/a#b?c"},
        {"file:///tmp/x#fragment", "/tmp/x"},
    };
    for (const auto& [url, path] : cases) {
        SCOPED_TRACE(url);
        const auto got = localPathOfFileUrl(url);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, path);
    }
}

TEST(FileUrl, OtherSchemesHostsAndBrokenEscapesNameNoLocalFile)
{
    // %00 would cut the path short for any call that takes a C string.
    for (const char* url : {"https://example.org/x", "file://otherhost.invalid/x", "file:relative", "file://",
                            "file:///a%2", "file:///a%zz", "file:///a%00b", "", "fil"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(localPathOfFileUrl(url));
    }
}

TEST(FileUrl, TheMachinesOwnNameIsLocal)
{
    // Zeroed, and one byte longer than gethostname is told, so a name that fills the space still
    // ends in a null.
    std::array<char, 256> own{};
    ASSERT_EQ(gethostname(own.data(), own.size() - 1), 0);
    const auto got = localPathOfFileUrl("file://" + std::string(own.data()) + "/tmp/x");
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, "/tmp/x");
}

TEST(FileUrl, AUriListGivesItsLocalFilesInOrder)
{
    // CRLF and bare LF line ends are mixed here, and the last entry has none.
    const std::string list = "# a comment\r\nfile:///a\r\nhttps://example.org/x\r\n\r\n  file:///b%FF  \nfile:///c";
    EXPECT_EQ(localPathsOfUriList(list), (std::vector<std::string>{"/a", "/b\xff", "/c"}));
    EXPECT_TRUE(localPathsOfUriList("").empty());
}

} // namespace
} // namespace kx
