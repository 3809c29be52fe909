// Feeds arbitrary bytes to the row text as a document, in every character
// code: the rows built in one run, each row built as the first of a run
// (which must agree in UTF-8, where a character is known from the bytes
// around it alone), the cells the codes of their own may hold, and the dump
// list and string copy written within the room they announce.

#include "core/char_code_mode.h"
#include "core/document.h"
#include "core/row_layout.h"
#include "core/text_export.h"
#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using kx::fuzz::check;

void checkOwnCells(const kx::RowText& row, const kx::TrailMap& trail)
{
    for (int i = 0; i <= kx::kBytesPerRow; ++i) {
        const auto c = std::uint8_t(row.cells[std::size_t(kx::kCharCell0 + i)]);
        const char32_t g = row.glyphs[std::size_t(kx::kCharCell0 + i)];
        check(c >= 0x20 && c < 0x7F);
        check(g == 0 || (c == ' ' && g <= 0x10FFFF && (g < 0xD800 || g > 0xDFFF)));
        if (i < kx::kBytesPerRow && trail[std::size_t(i)]) {
            // A further cell is blank and points back to its character.
            const int start = i - trail[std::size_t(i)];
            check(trail[std::size_t(i)] <= 3 && start >= 0 && c == ' ');
            check(trail[std::size_t(start)] == 0);
        }
    }
    for (int j = 0; j < kx::kCharCell0; ++j)
        check(row.glyphs[std::size_t(j)] == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    kx::Document doc;
    check(doc.resizeStorage(std::int32_t(size) + 1));
    if (size)
        std::memcpy(doc.bytes(), data, size);
    doc.length = std::int32_t(size);
    const std::int32_t rows = doc.length / kx::kBytesPerRow + 1;
    for (std::int32_t mode = 0; mode < kx::kCharCodeModes; ++mode) {
        bool continued = kx::startCarry(doc, 0, mode);
        kx::RowText row;
        kx::TrailMap trail{};
        for (std::int32_t r = 0; r < rows; ++r) {
            const std::int32_t a = r * kx::kBytesPerRow;
            kx::RowText alone;
            kx::TrailMap aloneTrail{};
            bool aloneCarry = kx::startCarry(doc, a, mode);
            if (mode == kx::CharCodeUtf8)
                check(aloneCarry == continued);
            kx::buildRow(doc, a, continued, mode, row, trail);
            kx::buildRow(doc, a, aloneCarry, mode, alone, aloneTrail);
            if (mode == kx::CharCodeUtf8) {
                check(alone.cells == row.cells && alone.glyphs == row.glyphs && aloneTrail == trail);
                check(aloneCarry == continued);
            }
            if (kx::readsOwnCharacters(mode))
                checkOwnCells(row, trail);
        }
        if (size == 0)
            continue;
        const std::int32_t s = std::int32_t(data[0] % size), e = doc.length;
        for (kx::TextForm form : {kx::TextForm::String, kx::TextForm::DumpList}) {
            const std::size_t room = kx::clipboardTextCapacity(doc, s, e, form, mode);
            std::string text(room + 8, '\x55');
            const std::size_t n = kx::writeClipboardText(text.data(), doc, s, e, form, mode);
            check(n <= room);
            for (std::size_t k = room; k < text.size(); ++k)
                check(text[k] == '\x55');
        }
    }
    return 0;
}
