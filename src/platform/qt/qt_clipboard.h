#pragma once
// The clipboard through Qt: the private block travels under a MIME type of
// our own, text as plain UTF-8 text.

#include "platform/clipboard.h"

namespace kx {

inline constexpr char kPrivateMimeType[] = "application/x-kestrix-bytes";

class QtClipboard : public Clipboard {
public:
    bool hasPrivateBlock() override;
    std::optional<std::vector<std::uint8_t>> privateBlock() override;
    bool setPrivateBlock(const std::vector<std::uint8_t>& block) override;
    bool setText(const std::string& utf8) override;
};

} // namespace kx
