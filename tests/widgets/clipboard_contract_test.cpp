// The system clipboard through Qt and the in-memory one the logic tests use
// must behave alike, or tests over the fake prove nothing about the window.

#include "platform/qt/qt_clipboard.h"

#include "fakes/memory_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kx {
namespace {

struct SystemClipboard {
    SystemClipboard() { QGuiApplication::clipboard()->clear(); }
    ~SystemClipboard() { QGuiApplication::clipboard()->clear(); }
    QtClipboard clipboard;
};

struct FakeClipboard {
    test::MemoryClipboard clipboard;
};

template <class Board>
class ClipboardContract : public ::testing::Test {
protected:
    Board b;
    Clipboard& clipboard() { return b.clipboard; }
};

using Boards = ::testing::Types<SystemClipboard, FakeClipboard>;
TYPED_TEST_SUITE(ClipboardContract, Boards);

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
    const std::vector<std::vector<std::uint8_t>> blocks = {
        {0x00}, {0x41, 0x00, 0x42}, everyByte(256), everyByte(70000)};
    for (const auto& block : blocks) {
        ASSERT_TRUE(this->clipboard().setPrivateBlock(block));
        EXPECT_TRUE(this->clipboard().hasPrivateBlock()) << block.size();
        EXPECT_EQ(this->clipboard().privateBlock(), block) << block.size();
        EXPECT_EQ(this->clipboard().privateBlock(), block) << "read again, " << block.size();
    }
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

} // namespace
} // namespace kx
