// The system clipboard through Qt and the in-memory one the logic tests use
// must behave alike, or tests over the fake prove nothing about the window.

#include "platform/qt/qt_clipboard.h"

#include "core/text_export.h"
#include "fakes/memory_clipboard.h"
#include "platform/memory_info.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace kx {
namespace {

// The system clipboard is shared by the whole process, so it is cleared before and after each
// test; a block left behind would make the empty clipboard test fail. The readers below are static
// because they ask Qt directly and not the member under test.
struct SystemClipboard {
    SystemClipboard() { QGuiApplication::clipboard()->clear(); }
    ~SystemClipboard() { QGuiApplication::clipboard()->clear(); }
    QtClipboard clipboard;

    static std::optional<std::string> text()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data || !data->hasText())
            return std::nullopt;
        return data->text().toStdString();
    }
    // The memory the system reports is what the Qt clipboard goes by.
    void limitMemory(std::size_t) {}
    // What another program asking for plain text is given.
    static std::optional<std::string> requestedText()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // The type must be answered by hasFormat and also appear in formats(), since a program may
        // choose from the list before it asks for data.
        if (!data || !data->hasFormat(QStringLiteral("text/plain")) ||
            !data->formats().contains(QStringLiteral("text/plain")))
            return std::nullopt;
        return data->data(QStringLiteral("text/plain")).toStdString();
    }
};

struct FakeClipboard {
    test::MemoryClipboard clipboard;

    std::optional<std::string> text() const
    {
        return clipboard.text ? std::optional<std::string>(std::string(*clipboard.text)) : std::nullopt;
    }
    void limitMemory(std::size_t bytes) { clipboard.memoryAvailable = bytes; }
    std::optional<std::string> requestedText() { return clipboard.requestText(); }
};

template <class Board> class ClipboardContract : public ::testing::Test {
protected:
    Board b;
    Clipboard& clipboard() { return b.clipboard; }
};

using Boards = ::testing::Types<SystemClipboard, FakeClipboard>;
TYPED_TEST_SUITE(ClipboardContract, Boards);

// The first 256 bytes hold all 256 values, because 7 is odd, and each further 256 are shifted by
// one: index 0 gives 0x00, index 256 gives 1792 + 1 = 0x701, stored as 0x01. Data displaced by 256
// bytes therefore does not compare equal.
std::vector<std::uint8_t> everyByte(std::size_t size)
{
    std::vector<std::uint8_t> v(size);
    for (std::size_t i = 0; i < size; ++i)
        v[i] = std::uint8_t(i * 7 + i / 256);
    return v;
}

TYPED_TEST(ClipboardContract, AnEmptyClipboardOffersNoBlock)
{
    EXPECT_FALSE(this->clipboard().hasPrivateBlock());
    EXPECT_FALSE(this->clipboard().privateBlock());
}

TYPED_TEST(ClipboardContract, APrivateBlockComesBackByteForByteAndStays)
{
    // A lone zero and a zero in the middle catch handling as a C string, and 70000 is more than a
    // 16-bit length can hold. Each block is set over the one before, with no clearing between.
    const std::vector<std::vector<std::uint8_t>> blocks = {
        {0x00}, {0x41, 0x00, 0x42}, everyByte(256), everyByte(70000)};
    for (const auto& block : blocks) {
        ASSERT_TRUE(this->clipboard().setPrivateBlock(block));
        EXPECT_TRUE(this->clipboard().hasPrivateBlock()) << block.size();
        EXPECT_EQ(this->clipboard().privateBlock(), block) << block.size();
        EXPECT_EQ(this->clipboard().privateBlock(), block) << "read again, " << block.size();
    }
}

int textsMade = 0;

std::size_t countedHexText(char* out, const std::uint8_t* bytes, std::size_t n)
{
    ++textsMade;
    return writeHexSequenceText(out, bytes, n);
}

TYPED_TEST(ClipboardContract, TextBesideABlockIsMadeOnlyWhenAskedFor)
{
    Clipboard& c = this->clipboard();
    // The counter outlives a single test and both boards use it, so it starts again from zero
    // here.
    textsMade = 0;
    // The first four bytes read as a little-endian count of 3. The expected text covers the three
    // bytes after them and leaves out the closing zero.
    const std::vector<std::uint8_t> block = {3, 0, 0, 0, 0x41, 0x0A, 0xFF, 0};
    ASSERT_TRUE(c.setPrivateBlockWithText(block, {hexSequenceLength, countedHexText}));
    EXPECT_TRUE(c.hasPrivateBlock());
    EXPECT_EQ(c.privateBlock(), block);
    EXPECT_EQ(textsMade, 0);
    EXPECT_EQ(this->b.requestedText(), "41 0A FF");
    EXPECT_EQ(this->b.requestedText(), "41 0A FF");
    EXPECT_EQ(textsMade, 2); // made for each asking, never kept
    // A block alone offers no text.
    ASSERT_TRUE(c.setPrivateBlock(block));
    EXPECT_FALSE(this->b.requestedText());
    EXPECT_EQ(textsMade, 2);
}

TYPED_TEST(ClipboardContract, TextReplacesThePrivateBlock)
{
    ASSERT_TRUE(this->clipboard().setPrivateBlock({1, 2, 3}));
    ASSERT_TRUE(this->clipboard().setText("テキスト"));
    EXPECT_FALSE(this->clipboard().hasPrivateBlock());
    EXPECT_FALSE(this->clipboard().privateBlock());
    ASSERT_TRUE(this->clipboard().setPrivateBlock({4}));
    EXPECT_EQ(this->clipboard().privateBlock(), std::vector<std::uint8_t>{4});
}

TYPED_TEST(ClipboardContract, PlacedTextReadsBackAsWrittenAndReplacesThePrivateBlock)
{
    Clipboard& c = this->clipboard();
    ASSERT_TRUE(c.setPrivateBlock({1, 0, 0, 0, 0x41, 0}));
    // CRLF, a tab and Japanese text must all come back unchanged, with no newline conversion.
    const std::string text = "/* [/tmp/ファイル] */\r\n\t0x41,";
    // Ten bytes more than needed are asked for, so text that came back at the prepared size would
    // not compare equal.
    char* room = c.prepareText(text.size() + 10);
    ASSERT_NE(room, nullptr);
    std::memcpy(room, text.data(), text.size());
    EXPECT_TRUE(c.placeText(text.size())); // only the bytes written
    EXPECT_EQ(this->b.text(), text);
    EXPECT_FALSE(c.hasPrivateBlock());
    EXPECT_TRUE(c.setText("二度目"));
    EXPECT_EQ(this->b.text(), "二度目");
}

TYPED_TEST(ClipboardContract, TextLargerThanTheAvailableMemoryIsRefusedAndChangesNothing)
{
    Clipboard& c = this->clipboard();
    const auto available = availableMemory();
    ASSERT_TRUE(available);
    this->b.limitMemory(std::size_t(*available));
    ASSERT_TRUE(c.setText("before"));
    // The fake goes by the figure just read, while the Qt clipboard goes by what the system
    // reports. The extra 1 GiB keeps the request too large even if some memory is freed in
    // between.
    EXPECT_EQ(c.prepareText(std::size_t(*available) + (std::size_t(1) << 30)), nullptr);
    EXPECT_EQ(this->b.text(), "before");
}

} // namespace
} // namespace kx
