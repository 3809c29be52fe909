/*
 * Answers EUC-JP lookups in both directions from tables filled once, on first use. The constructor
 * decodes every possible form through iconv into three arrays, then walks those arrays to build
 * the reverse map, so the two directions agree. The lookup functions check their byte ranges
 * before they index, and 0 marks a form without a character throughout.
 */
#include "platform/eucjp.h"

#include <array>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <unordered_map>

namespace kx::eucjp {
namespace {

constexpr int kRowCells = 94; // A1 ... FE
constexpr int kKanaCount = 0xDF - 0xA1 + 1;

// Both bytes must lie in A1-FE, or the index leaves the table. A4 A2 gives 3 * 94 + 1 = 283.
int cellOf(std::uint8_t first, std::uint8_t second) { return (first - 0xA1) * kRowCells + (second - 0xA1); }

struct Tables {
    std::array<char32_t, kRowCells * kRowCells> pair{};
    std::array<char32_t, kRowCells * kRowCells> supplement{};
    std::array<char32_t, kKanaCount> kana{};
    std::unordered_map<char32_t, Encoded> encoding;

    Tables()
    {
        iconv_t cd = iconv_open("UTF-32LE", "EUC-JP");
        // Without the converter the tables stay empty: the lookups answer 0 and encode knows ASCII
        // alone.
        if (cd == iconv_t(-1))
            return;
        // One character from n bytes, or 0 when iconv has none for them.
        auto decode = [&](const std::uint8_t* bytes, std::size_t n) -> char32_t {
            char in[3];
            std::memcpy(in, bytes, n);
            char out[8];
            char* ip = in;
            char* op = out;
            std::size_t il = n, ol = sizeof out;
            // Puts the converter back in its initial state, so that a sequence refused before
            // cannot affect this one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Success means all input used and exactly four bytes out, one UTF-32 character. The
            // buffer has room for two, so a form that yields two characters shows up as eight
            // bytes and is refused.
            if (iconv(cd, &ip, &il, &op, &ol) == std::size_t(-1) || il != 0 || sizeof out - ol != 4)
                return 0;
            std::uint32_t c;
            std::memcpy(&c, out, 4);
            return char32_t(c);
        };
        auto remember = [&](char32_t c, std::initializer_list<std::uint8_t> bytes) {
            // The first bytes remembered for a character stay, so the order of the loops below
            // decides which form encode gives: pairs, then kana, then the supplement.
            if (c == 0 || encoding.count(c))
                return;
            Encoded e;
            for (std::uint8_t b : bytes)
                e.bytes[e.length++] = b;
            encoding.emplace(c, e);
        };
        for (unsigned a = 0xA1; a <= 0xFE; ++a)
            for (unsigned b = 0xA1; b <= 0xFE; ++b) {
                const std::uint8_t two[2] = {std::uint8_t(a), std::uint8_t(b)};
                pair[std::size_t(cellOf(two[0], two[1]))] = decode(two, 2);
            }
        for (unsigned b = 0xA1; b <= 0xDF; ++b) {
            const std::uint8_t two[2] = {kKanaLead, std::uint8_t(b)};
            kana[b - 0xA1] = decode(two, 2);
        }
        for (unsigned a = 0xA1; a <= 0xFE; ++a)
            for (unsigned b = 0xA1; b <= 0xFE; ++b) {
                const std::uint8_t three[3] = {kSupplementLead, std::uint8_t(a), std::uint8_t(b)};
                supplement[std::size_t(cellOf(three[1], three[2]))] = decode(three, 3);
            }
        // The reverse map needs only the arrays; decode must not be called from here on.
        iconv_close(cd);
        // JIS X 0208 wins over JIS X 0212 for a character both hold.
        for (unsigned a = 0xA1; a <= 0xFE; ++a)
            for (unsigned b = 0xA1; b <= 0xFE; ++b)
                remember(pair[std::size_t(cellOf(std::uint8_t(a), std::uint8_t(b)))],
                         {std::uint8_t(a), std::uint8_t(b)});
        for (unsigned b = 0xA1; b <= 0xDF; ++b)
            remember(kana[b - 0xA1], {kKanaLead, std::uint8_t(b)});
        for (unsigned a = 0xA1; a <= 0xFE; ++a)
            for (unsigned b = 0xA1; b <= 0xFE; ++b)
                remember(supplement[std::size_t(cellOf(std::uint8_t(a), std::uint8_t(b)))],
                         {kSupplementLead, std::uint8_t(a), std::uint8_t(b)});
    }
};

const Tables& tables()
{
    static const std::unique_ptr<Tables> t = std::make_unique<Tables>();
    return *t;
}

} // namespace

char32_t pairCharacter(std::uint8_t first, std::uint8_t second)
{
    // The range check comes first because cellOf does none.
    return isPairByte(first) && isPairByte(second) ? tables().pair[std::size_t(cellOf(first, second))] : 0;
}

char32_t kanaCharacter(std::uint8_t second) { return isKanaByte(second) ? tables().kana[second - 0xA1] : 0; }

char32_t supplementCharacter(std::uint8_t second, std::uint8_t third)
{
    return isPairByte(second) && isPairByte(third) ? tables().supplement[std::size_t(cellOf(second, third))] : 0;
}

std::optional<Encoded> encode(char32_t c)
{
    // ASCII is not in the map, and answering it here also avoids building the tables for it.
    if (c < 0x80) {
        Encoded e;
        e.bytes[0] = std::uint8_t(c);
        e.length = 1;
        return e;
    }
    const auto& map = tables().encoding;
    const auto it = map.find(c);
    if (it == map.end())
        return std::nullopt;
    return it->second;
}

} // namespace kx::eucjp
