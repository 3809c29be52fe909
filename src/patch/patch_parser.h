#pragma once
// Reads patch text in one pass, fed in blocks of any size; a line may span
// blocks. The first error ends reading.

#include "patch/patch_format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

enum class PatchError {
    None,
    Format,
    AddressTooLarge,
    BeforeTooLarge,
    AfterTooLarge,
    NameTooLong,
    NoTarget,
    NoEntry,
    NoMemory,
};

// The message for an error; `patchField` is the patch-file field's text,
// which some messages begin with.
std::string patchErrorMessage(PatchError error, std::string_view patchField);

class PatchParser {
public:
    void begin();
    // Answers the first error met so far; once there is one, further blocks
    // are ignored.
    [[nodiscard]] PatchError feed(const std::uint8_t* data, std::size_t size);
    [[nodiscard]] PatchError feed(std::string_view text)
    {
        return feed(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    // Ends the last line if the text did not, and runs the final checks.
    PatchError end();

    PatchSet& result() { return set_; }
    PatchError error() const { return error_; }

private:
    enum class State { LineStart, Address, AddressEnd, Before, BeforeEnd, After, AfterEnd, Keyword, KeywordEnd, Name };

    PatchError endLine();
    PatchError openTarget();
    // One byte of a line (not a line end, not in a comment), by state.
    PatchError takeByte(std::uint8_t c);
    PatchError atLineStart(std::uint8_t c);
    PatchError inKeyword(std::uint8_t c);
    PatchError afterKeyword(std::uint8_t c);
    PatchError inName(std::uint8_t c);
    PatchError inAddress(std::uint8_t c);
    PatchError inValue(std::uint8_t c, std::uint32_t& value, State digits, State end, PatchError tooLarge);
    PatchError afterAfter(std::uint8_t c);

    PatchSet set_;
    State state_ = State::LineStart;
    std::uint32_t address_ = 0;
    std::uint32_t before_ = 0;
    std::uint32_t after_ = 0;
    int keyword_ = 0;
    bool comment_ = false;
    PatchError error_ = PatchError::None;
};

} // namespace kx
