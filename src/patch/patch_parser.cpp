/*
 * Turns patch text into a set of targets and entries, one byte at a time, so the input may be cut
 * into pieces anywhere. feed() hands line ends to endLine() and bytes outside comments to
 * takeByte(), which picks a handler by state. The handlers gather a name straight into the latest
 * target, or an address and two values that endLine() stores as an entry. begin() starts a patch
 * afresh; end() has to follow the last piece, as it closes an unended line and checks that targets
 * and entries were found. The first error sticks until begin().
 */
#include "patch/patch_parser.h"
#include "platform/ascii.h"

#include <limits>
#include <new>

namespace kx {
namespace {

constexpr char kKeyword[] = "FILENAME";
constexpr int kKeywordLength = sizeof kKeyword - 1;
// A digit more would not fit: addresses are 32 bits, values 8.
constexpr std::uint32_t kAddressDigitLimit = 0x10000000u;
constexpr std::uint32_t kValueDigitLimit = 0x10u;

} // namespace

// Only NoTarget and NoEntry show patchField; the return after the switch serves a value outside
// the enum.
std::string patchErrorMessage(PatchError error, std::string_view patchField)
{
    switch (error) {
    case PatchError::None: return std::string();
    case PatchError::Format: return "有効なパッチファイルの書式ではありません。\r\n確認してください。";
    case PatchError::AddressTooLarge:
        return "有効なパッチファイルの書式では無い行が含まれてます(アドレスが大きすぎる)。\r\n確認してください。";
    case PatchError::BeforeTooLarge:
        return "有効なパッチファイルの書式では無い行が含まれてます(書き換え前のデータが大きすぎる)。\r\n確認してください。";
    case PatchError::AfterTooLarge:
        return "有効なパッチファイルの書式では無い行が含まれてます(書き換え後のデータが大きすぎる)。\r\n確認してください。";
    case PatchError::NameTooLong: return "パッチ対象のファイル名が長すぎます。\r\n確認してください。";
    case PatchError::NoTarget: return std::string(patchField) + "\r\nパッチ対象のファイル名が指定されていません。";
    case PatchError::NoEntry:
        return std::string(patchField) + "\r\nパッチファイル内に有効なパッチ文が存在しませんでした。";
    case PatchError::NoMemory: return "メモリを確保できません。";
    }
    return std::string();
}

void PatchParser::begin()
{
    set_ = PatchSet();
    state_ = State::LineStart;
    address_ = before_ = after_ = 0;
    keyword_ = 0;
    comment_ = false;
    error_ = PatchError::None;
}

PatchError PatchParser::openTarget()
{
    // A FILENAME line with no entries yet gives its place to the next one.
    if (!set_.targets.empty() && set_.targets.back().count == 0) {
        set_.targets.back().name.clear();
    } else {
        try {
            set_.targets.emplace_back();
            set_.targets.back().name.reserve(kMaxPatchNameLength);
        } catch (const std::bad_alloc&) {
            return PatchError::NoMemory;
        }
    }
    set_.targets.back().first = std::uint32_t(set_.entries.size());
    return PatchError::None;
}

// The state the line stopped in decides: one with an after value becomes an entry, blank, comment
// and FILENAME lines add nothing, and one cut short, such as "1234: 5", is a format error.
PatchError PatchParser::endLine()
{
    PatchError e = PatchError::None;
    switch (state_) {
    case State::LineStart:
    case State::Name: break;
    case State::After:
    case State::AfterEnd:
        if (set_.targets.empty()) {
            e = PatchError::NoTarget;
        } else if (set_.entries.size() >= std::numeric_limits<std::uint32_t>::max()) {
            e = PatchError::NoMemory; // the tables count entries in 32 bits
        } else {
            try {
                set_.entries.push_back({address_, std::uint8_t(before_), std::uint8_t(after_)});
                // Raised after push_back, so a failed allocation leaves count equal to the entries
                // stored.
                ++set_.targets.back().count;
            } catch (const std::bad_alloc&) {
                e = PatchError::NoMemory;
            }
        }
        break;
    default: e = PatchError::Format; break;
    }
    state_ = State::LineStart;
    address_ = before_ = after_ = 0;
    comment_ = false;
    return e;
}

// F is also a hex digit, so it is tested first. Blanks and a star leave the state at LineStart,
// which lets endLine() pass such lines as empty.
PatchError PatchParser::atLineStart(std::uint8_t c)
{
    const int digit = hexDigitValue(c);
    if (c == ' ') {
    } else if (c == 'F' || c == 'f') {
        keyword_ = 1;
        state_ = State::Keyword;
    } else if (digit >= 0) {
        address_ = std::uint32_t(digit);
        state_ = State::Address;
    } else if (c == '*') {
        comment_ = true;
    } else {
        return PatchError::Format;
    }
    return PatchError::None;
}

// Starts at the second letter, since atLineStart() took the first in either case; the others must
// match in upper case.
PatchError PatchParser::inKeyword(std::uint8_t c)
{
    if (c != std::uint8_t(kKeyword[keyword_]))
        return PatchError::Format;
    if (++keyword_ == kKeywordLength)
        state_ = State::KeywordEnd;
    return PatchError::None;
}

// A name may follow the keyword without a blank. The target opens only at the first byte of a
// name; until then the state stays KeywordEnd, which endLine() refuses.
PatchError PatchParser::afterKeyword(std::uint8_t c)
{
    if (c == ' ')
        return PatchError::None;
    const PatchError e = openTarget();
    if (e == PatchError::None) {
        set_.targets.back().name.push_back(char(c));
        state_ = State::Name;
    }
    return e;
}

PatchError PatchParser::inName(std::uint8_t c)
{
    std::string& name = set_.targets.back().name;
    if (name.size() >= kMaxPatchNameLength)
        return PatchError::NameTooLong;
    name.push_back(char(c));
    return PatchError::None;
}

PatchError PatchParser::inAddress(std::uint8_t c)
{
    const int digit = hexDigitValue(c);
    if (c == ' ' || c == ':') {
        // After a blank only blanks may come before the next digit, so "1234 :" fails at its
        // colon.
        state_ = State::AddressEnd;
    } else if (digit >= 0) {
        // Leading zeros cost nothing: 0F0000000 stands at 0x0F000000 after eight digits, and the
        // ninth makes it 0xF0000000; a tenth would be refused.
        if (address_ >= kAddressDigitLimit)
            return PatchError::AddressTooLarge;
        address_ = address_ * 16 + std::uint32_t(digit);
    } else {
        return PatchError::Format;
    }
    return PatchError::None;
}

// A value: before its first digit the state is the one before `digits`,
// within them `digits`, after the blank that ends them `end`. A comment may
// follow the after value's digits directly.
PatchError PatchParser::inValue(std::uint8_t c, std::uint32_t& value, State digits, State end, PatchError tooLarge)
{
    const int digit = hexDigitValue(c);
    if (c == ' ') {
        if (state_ == digits)
            state_ = end;
    } else if (digit >= 0) {
        // FF passes because 15 is below 16, while a third digit on 255 is refused.
        if (value >= kValueDigitLimit)
            return tooLarge;
        value = value * 16 + std::uint32_t(digit);
        state_ = digits;
    } else if (c == '*' && state_ == State::After) {
        // The state stays After, so endLine() still stores the entry of "10: 41 42*x".
        comment_ = true;
    } else {
        return PatchError::Format;
    }
    return PatchError::None;
}

PatchError PatchParser::afterAfter(std::uint8_t c)
{
    if (c == '*')
        comment_ = true;
    else if (c != ' ')
        return PatchError::Format; // a third value, or anything else
    return PatchError::None;
}

PatchError PatchParser::takeByte(std::uint8_t c)
{
    switch (state_) {
    case State::LineStart: return atLineStart(c);
    case State::Keyword: return inKeyword(c);
    case State::KeywordEnd: return afterKeyword(c);
    case State::Name: return inName(c);
    case State::Address: return inAddress(c);
    case State::AddressEnd:
    case State::Before: return inValue(c, before_, State::Before, State::BeforeEnd, PatchError::BeforeTooLarge);
    case State::BeforeEnd:
    case State::After: return inValue(c, after_, State::After, State::AfterEnd, PatchError::AfterTooLarge);
    case State::AfterEnd: return afterAfter(c);
    }
    return PatchError::Format;
}

PatchError PatchParser::feed(const std::uint8_t* data, std::size_t size)
{
    if (error_ != PatchError::None)
        return error_;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t c = data[i];
        PatchError e = PatchError::None;
        // In "\r\n" the first byte ends the line and the second an empty one, which adds nothing.
        if (c == '\r' || c == '\n' || c == 0)
            e = endLine();
        else if (!comment_)
            e = takeByte(c);
        if (e != PatchError::None) {
            error_ = e;
            return e;
        }
    }
    return PatchError::None;
}

PatchError PatchParser::end()
{
    if (error_ != PatchError::None)
        return error_;
    // After a finished line this sees an empty one and adds nothing.
    PatchError e = endLine();
    if (e == PatchError::None) {
        if (set_.targets.empty())
            e = PatchError::NoTarget;
        else if (set_.entries.empty())
            e = PatchError::NoEntry;
    }
    error_ = e;
    return e;
}

} // namespace kx
