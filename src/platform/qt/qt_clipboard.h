#pragma once
// The clipboard through Qt: the private block travels under a MIME type of
// our own, text as plain UTF-8 text. Beside a private block, plain text can be
// offered that is made only when another program asks for it. A text is made in the byte array the
// clipboard keeps, never copied or widened to UTF-16 on the way.

#include "platform/clipboard.h"

#include <QByteArray>

namespace kx {

inline constexpr char kPrivateMimeType[] = "application/x-kestrix-bytes";

class QtClipboard : public Clipboard {
public:
    bool hasPrivateBlock() override;
    std::optional<std::vector<std::uint8_t>> privateBlock() override;
    bool setPrivateBlock(const std::vector<std::uint8_t>& block) override;
    bool setPrivateBlockWithText(const std::vector<std::uint8_t>& block, TextOnRequest text) override;
    char* prepareText(std::size_t capacity) override;
    bool placeText(std::size_t length) override;

private:
    QByteArray pending_;
};

} // namespace kx
