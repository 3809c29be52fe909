/*
 * Walks bytes as UTF-8 or EUC-JP characters and turns characters back into bytes; a mode other
 * than EUC-JP is taken as UTF-8. The EUC-JP functions rest on eucJpForm, which judges a form by
 * its bytes' shape alone, while the UTF-8 ones rest on utf8::decode. With bytes left to read, a
 * broken or cut form steps by one byte, so a walk that adds each step's length moves forward and
 * meets the following bytes afresh.
 */
#include "core/char_codes.h"

#include "core/char_code_mode.h"
#include "platform/eucjp.h"
#include "platform/utf8_char.h"

namespace kx {
namespace {

// The EUC-JP form the byte at p begins: the length its first byte asks (1
// for a byte alone) and how many of its bytes are there and fit it.
struct EucJpForm {
    // The first byte counts itself as fitting, so callers make sure at least one byte is there.
    int length = 1;
    int fitting = 1;
};

EucJpForm eucJpForm(const std::uint8_t* p, std::size_t avail)
{
    const std::uint8_t b = p[0];
    EucJpForm f;
    f.length = b == eucjp::kSupplementLead ? 3 : b == eucjp::kKanaLead || eucjp::isPairByte(b) ? 2 : 1;
    // Counting stops at the first byte that does not fit or at the end of the bytes: A4 A2 gives 2
    // of 2, A4 41 gives 1 of 2.
    while (f.fitting < f.length && std::size_t(f.fitting) < avail &&
           (b == eucjp::kKanaLead ? eucjp::isKanaByte(p[f.fitting]) : eucjp::isPairByte(p[f.fitting])))
        ++f.fitting;
    return f;
}

CodeStep eucJpStep(const std::uint8_t* p, std::size_t avail)
{
    const std::uint8_t b = p[0];
    const EucJpForm f = eucJpForm(p, avail);
    // A broken form gives up only its first byte, so the 41 after a stray A4 is still read as a
    // letter.
    if (f.fitting < f.length || f.length == 1)
        return {b < 0x80 ? char32_t(b) : 0, 1, b < 0x80};
    const char32_t c = b == eucjp::kKanaLead         ? eucjp::kanaCharacter(p[1])
                       : b == eucjp::kSupplementLead ? eucjp::supplementCharacter(p[1], p[2])
                                                     : eucjp::pairCharacter(b, p[1]);
    // A whole form the table has nothing for keeps its full length, so its later bytes are not
    // taken as the start of another pair.
    return {c, f.length, c != 0};
}

} // namespace

CodeStep readStep(std::int32_t mode, const std::uint8_t* p, std::size_t avail)
{
    if (avail == 0)
        return {};
    if (mode == CharCodeEucJp)
        return eucJpStep(p, avail);
    const utf8::Decoded d = utf8::decode(p, avail);
    if (d.length == 0)
        return {};
    return {d.ch, d.length, true};
}

// Has to agree with readStep's length, or walks made with one and the other would drift apart.
int stepLengthIn(std::int32_t mode, const std::uint8_t* p, std::size_t avail)
{
    if (avail == 0)
        return 1;
    if (mode != CharCodeEucJp) {
        const int n = utf8::decode(p, avail).length;
        return n ? n : 1;
    }
    const EucJpForm f = eucJpForm(p, avail);
    return f.fitting == f.length ? f.length : 1;
}

bool cutByTheEnd(std::int32_t mode, const std::uint8_t* p, std::size_t avail)
{
    if (avail == 0)
        return false;
    if (mode == CharCodeEucJp) {
        const EucJpForm f = eucJpForm(p, avail);
        // 8F A2 at the end asks 3 and fits 2 of 2, so it is cut; 8F 41 fits 1 of 2, so it is
        // broken.
        return std::size_t(f.length) > avail && std::size_t(f.fitting) == avail;
    }
    return utf8::cutByTheEnd(p, avail);
}

std::optional<CodeBytes> encodeCharacter(std::int32_t mode, char32_t c)
{
    CodeBytes out;
    if (mode == CharCodeEucJp) {
        const std::optional<eucjp::Encoded> e = eucjp::encode(c);
        if (!e)
            return std::nullopt;
        for (int k = 0; k < e->length; ++k)
            out.bytes[k] = e->bytes[k];
        out.length = e->length;
        return out;
    }
    out.length = utf8::encode(c, out.bytes);
    if (out.length == 0)
        return std::nullopt;
    return out;
}

// Counting and writing take the same path, so a first call with a null out gives exactly the room
// the second one needs.
std::size_t codeTextToUtf8(std::int32_t mode, const std::uint8_t* p, std::size_t n, char* out)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            if (out)
                out[length] = char(p[i]);
            ++length;
            ++i;
            continue;
        }
        const CodeStep s = readStep(mode, p + i, n - i);
        if (s.isCharacter && mode == CharCodeUtf8) {
            if (out)
                for (int k = 0; k < s.length; ++k)
                    out[length + std::size_t(k)] = char(p[i + std::size_t(k)]);
            length += std::size_t(s.length);
        } else if (s.isCharacter) {
            // The text can grow here: a two-byte EUC-JP pair often takes three bytes in UTF-8.
            std::uint8_t bytes[4];
            const int m = utf8::encode(s.ch, bytes);
            if (out)
                for (int k = 0; k < m; ++k)
                    out[length + std::size_t(k)] = char(bytes[k]);
            length += std::size_t(m);
        } else {
            if (out)
                for (int k = 0; k < s.length; ++k)
                    out[length + std::size_t(k)] = '.';
            length += std::size_t(s.length);
        }
        i += std::size_t(s.length);
    }
    return length;
}

// Needs 0 < a < length, which stepReachingInto checks before it calls.
std::optional<std::int64_t> eucJpStepReachingInto(const std::uint8_t* bytes, std::int64_t length, std::int64_t a)
{
    auto reaches = [&](std::int64_t start) {
        return start + stepLengthIn(CharCodeEucJp, bytes + start, std::size_t(length - start)) > a;
    };
    // The three-byte form is tried first: in 8F B0 A1 with a on the A1, B0 A1 by itself would pass
    // for a pair begun at a - 1.
    if (a >= 2 && bytes[a - 2] == eucjp::kSupplementLead && reaches(a - 2))
        return a - 2;
    if (reaches(a - 1))
        return a - 1;
    return std::nullopt;
}

} // namespace kx
