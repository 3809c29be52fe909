#include "patch/patch_parser.h"
#include "platform/ascii.h"

#include <limits>
#include <new>

namespace kx {
namespace {


constexpr char kKeyword[] = "FILENAME";

} // namespace

std::string patchErrorMessage(PatchError error, std::string_view patchField)
{
    switch (error) {
    case PatchError::None:
        return std::string();
    case PatchError::Format:
        return "有効なパッチファイルの書式ではありません。\r\n確認してください。";
    case PatchError::AddressTooLarge:
        return "有効なパッチファイルの書式では無い行が含まれてます(アドレスが大きすぎる)。\r\n確認してください。";
    case PatchError::BeforeTooLarge:
        return "有効なパッチファイルの書式では無い行が含まれてます(書き換え前のデータが大きすぎる)。\r\n確認してください。";
    case PatchError::AfterTooLarge:
        return "有効なパッチファイルの書式では無い行が含まれてます(書き換え後のデータが大きすぎる)。\r\n確認してください。";
    case PatchError::NameTooLong:
        return "パッチ対象のファイル名が長すぎます。\r\n確認してください。";
    case PatchError::NoTarget:
        return std::string(patchField) + "\r\nパッチ対象のファイル名が指定されていません。";
    case PatchError::NoEntry:
        return std::string(patchField) + "\r\nパッチファイル内に有効なパッチ文が存在しませんでした。";
    case PatchError::NoMemory:
        return "メモリを確保できません。";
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

PatchError PatchParser::endLine()
{
    PatchError e = PatchError::None;
    switch (state_) {
    case State::LineStart:
    case State::Name:
        break;
    case State::After:
    case State::AfterEnd:
        if (set_.targets.empty()) {
            e = PatchError::NoTarget;
        } else if (set_.entries.size() >= std::numeric_limits<std::uint32_t>::max()) {
            e = PatchError::NoMemory; // the tables count entries in 32 bits
        } else {
            try {
                set_.entries.push_back({address_, std::uint8_t(before_), std::uint8_t(after_)});
                ++set_.targets.back().count;
            } catch (const std::bad_alloc&) {
                e = PatchError::NoMemory;
            }
        }
        break;
    default:
        e = PatchError::Format;
        break;
    }
    state_ = State::LineStart;
    address_ = before_ = after_ = 0;
    comment_ = false;
    return e;
}

PatchError PatchParser::feed(const std::uint8_t* data, std::size_t size)
{
    if (error_ != PatchError::None)
        return error_;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t c = data[i];
        PatchError e = PatchError::None;
        if (c == '\r' || c == '\n' || c == 0) {
            e = endLine();
        } else if (comment_) {
            continue;
        } else {
            const int digit = hexDigitValue(c);
            switch (state_) {
            case State::Keyword:
                if (c == std::uint8_t(kKeyword[keyword_])) {
                    if (++keyword_ == 8)
                        state_ = State::KeywordEnd;
                } else {
                    e = PatchError::Format;
                }
                break;
            case State::KeywordEnd:
                if (c != ' ') {
                    e = openTarget();
                    if (e == PatchError::None) {
                        set_.targets.back().name.push_back(char(c));
                        state_ = State::Name;
                    }
                }
                break;
            case State::Name: {
                std::string& name = set_.targets.back().name;
                if (name.size() >= kMaxPatchNameLength)
                    e = PatchError::NameTooLong;
                else
                    name.push_back(char(c));
                break;
            }
            case State::LineStart:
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
                    e = PatchError::Format;
                }
                break;
            case State::Address:
                if (c == ' ' || c == ':') {
                    state_ = State::AddressEnd;
                } else if (digit >= 0) {
                    if (address_ >= 0x10000000u)
                        e = PatchError::AddressTooLarge;
                    else
                        address_ = address_ * 16 + std::uint32_t(digit);
                } else {
                    e = PatchError::Format;
                }
                break;
            case State::AddressEnd:
            case State::Before:
                if (c == ' ') {
                    if (state_ == State::Before)
                        state_ = State::BeforeEnd;
                } else if (digit >= 0) {
                    if (before_ >= 0x10) {
                        e = PatchError::BeforeTooLarge;
                    } else {
                        before_ = before_ * 16 + std::uint32_t(digit);
                        state_ = State::Before;
                    }
                } else {
                    e = PatchError::Format;
                }
                break;
            case State::BeforeEnd:
            case State::After:
                if (c == ' ') {
                    if (state_ == State::After)
                        state_ = State::AfterEnd;
                } else if (digit >= 0) {
                    if (after_ >= 0x10) {
                        e = PatchError::AfterTooLarge;
                    } else {
                        after_ = after_ * 16 + std::uint32_t(digit);
                        state_ = State::After;
                    }
                } else if (c == '*' && state_ == State::After) {
                    comment_ = true;
                } else {
                    e = PatchError::Format;
                }
                break;
            case State::AfterEnd:
                if (c == ' ') {
                } else if (c == '*') {
                    comment_ = true;
                } else {
                    e = PatchError::Format; // a third value, or anything else
                }
                break;
            }
        }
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
