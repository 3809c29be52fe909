// The same checks for every clipboard: the Qt one and the memory fake the
// logic tests lean on must behave alike.

#include "fakes/memory_clipboard.h"
#include "platform/memory_info.h"
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace kx {
namespace {

template <typename C>
struct Reader;

template <>
struct Reader<QtClipboard> {
    static std::optional<std::string> text(QtClipboard&)
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data || !data->hasText())
            return std::nullopt;
        return data->text().toStdString();
    }
    // The memory the system reports is what the Qt clipboard goes by.
    static void limitMemory(QtClipboard&, std::size_t) {}
};

template <>
struct Reader<test::MemoryClipboard> {
    static std::optional<std::string> text(test::MemoryClipboard& c)
    {
        return c.text ? std::optional<std::string>(std::string(*c.text)) : std::nullopt;
    }
    static void limitMemory(test::MemoryClipboard& c, std::size_t bytes) { c.memoryAvailable = bytes; }
};

template <typename C>
class ClipboardContract : public ::testing::Test {
protected:
    C clipboard;
};

using Clipboards = ::testing::Types<QtClipboard, test::MemoryClipboard>;
TYPED_TEST_SUITE(ClipboardContract, Clipboards);

TYPED_TEST(ClipboardContract, PlacedTextReadsBackAndReplacesThePrivateBlock)
{
    auto& c = this->clipboard;
    ASSERT_TRUE(c.setPrivateBlock({1, 0, 0, 0, 0x41, 0}));
    EXPECT_TRUE(c.hasPrivateBlock());
    const std::string text = "/* [/tmp/ファイル] */\r\n\t0x41,";
    char* room = c.prepareText(text.size() + 10);
    ASSERT_NE(room, nullptr);
    std::memcpy(room, text.data(), text.size());
    EXPECT_TRUE(c.placeText(text.size())); // only the bytes written
    EXPECT_EQ(Reader<TypeParam>::text(c), text);
    EXPECT_FALSE(c.hasPrivateBlock());
    EXPECT_TRUE(c.setText("二度目"));
    EXPECT_EQ(Reader<TypeParam>::text(c), "二度目");
}

TYPED_TEST(ClipboardContract, TextLargerThanTheAvailableMemoryIsRefusedAndChangesNothing)
{
    auto& c = this->clipboard;
    const auto available = availableMemory();
    ASSERT_TRUE(available);
    Reader<TypeParam>::limitMemory(c, std::size_t(*available));
    ASSERT_TRUE(c.setText("before"));
    EXPECT_EQ(c.prepareText(std::size_t(*available) + (std::size_t(1) << 30)), nullptr);
    EXPECT_EQ(Reader<TypeParam>::text(c), "before");
}

} // namespace
} // namespace kx
