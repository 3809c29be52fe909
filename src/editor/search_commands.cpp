/*
 * Reads the search box's text as a byte pattern, finds the nearest occurrence from the caret or
 * the top, and selects it. The three search commands meet in runSearch, which gets the pattern
 * from searchPatternOf, scans the document and hands a hit to moveToRange; under the jump method
 * they go to jumpToAddress instead. The text is read anew on each call, under the current method
 * and character code. Find and replace shares the pattern reading and moveToRange.
 */
#include "editor/search_commands.h"

#include "core/char_codes.h"
#include "core/little_endian.h"
#include "core/search.h"
#include "editor/editor.h"
#include "editor/utf16_text.h"
#include "platform/ascii.h"
#include "platform/cp932.h"
#include "platform/prompts.h"
#include "platform/utf8_char.h"
#include "view/caret_selection.h"
#include "view/view_surface.h"

#include <optional>
#include <string_view>

namespace kx {
namespace {

// The search text as code-page bytes, at most 255 of them, cut on a
// character boundary.
std::string searchBytes(const std::string& utf8)
{
    std::string bytes = cp932::fromUtf8(utf8);
    if (bytes.size() <= kMaxSearchTextBytes)
        return bytes;
    std::size_t end = 0;
    while (end < bytes.size()) {
        // A two-byte character is taken whole or not at all: with a lead byte at index 254, end +
        // step is 256, over the limit of 255, so the cut falls at 254.
        const std::size_t step = cp932::isLeadByte(std::uint8_t(bytes[end])) && end + 1 < bytes.size() ? 2 : 1;
        if (end + step > kMaxSearchTextBytes)
            break;
        end += step;
    }
    bytes.resize(end);
    return bytes;
}

void scrollCaretIntoView(Editor& ed)
{
    ViewState& v = ed.view;
    // The window's first row is the header, so visibleRows - 1 rows hold data. With topRow 100 and
    // 20 visible rows, a caret on rows 100 to 118 leaves the view alone, while row 119 becomes the
    // top row, subject to clampTopRow.
    if (v.caretRow < v.topRow || v.caretRow >= v.topRow + visibleRows(ed) - 1) {
        v.topRow = v.caretRow;
        clampTopRow(ed);
        if (ed.surface)
            ed.surface->setVerticalPosition(v.topRow);
    }
}

enum class Direction { Next, Previous, FromTop };

void runSearch(Editor& ed, const std::string& text, Direction direction)
{
    if (ed.searchMethod == SearchJump) {
        jumpToAddress(ed, text);
        return;
    }
    if (text.empty())
        return;
    // Remembered before it is read, so a text that gives no pattern or no hit enters the history
    // too.
    ed.searchHistory.remember(text);
    bool unencodable = false;
    const std::optional<SearchPattern> p = searchPatternOf(text, ed.searchMethod, ed.view.charCodeMode, unencodable);
    if (unencodable)
        ed.prompts.beep();
    if (!p)
        return;
    const std::int64_t caret = ed.view.caretOffset();
    std::int64_t hit;
    switch (direction) {
    // Starting one byte past the caret keeps a repeated search from finding the hit just selected,
    // since moveToRange leaves the caret on its first byte. The backward search starts one byte
    // before for the same reason.
    case Direction::Next: hit = searchForward(ed.doc.bytes(), ed.doc.length, *p, caret + 1); break;
    case Direction::FromTop: hit = searchForward(ed.doc.bytes(), ed.doc.length, *p, 0); break;
    default: hit = searchBackward(ed.doc.bytes(), ed.doc.length, *p, caret - 1); break;
    }
    if (hit < 0) {
        ed.prompts.beep();
        return;
    }
    moveToRange(ed, std::int32_t(hit), p->size());
}

} // namespace

// A string search text character by character: its code-page bytes, at most
// 255 of them, and the UTF-16 units the Unicode mode searches for (those of
// the code page's own characters read back through it, as typing does).
StringText readStringText(const std::string& utf8)
{
    StringText out;
    const std::u16string text = cp932::utf8ToUtf16(utf8);
    std::size_t taken = 0; // code-page bytes, or units where there are none
    for (std::size_t i = 0; i < text.size();) {
        const std::u16string_view ch = std::u16string_view(text).substr(i, characterUnits(text, i));
        i += ch.size();
        const std::optional<std::string_view> bytes = ch.size() == 2 ? std::nullopt : cp932::encodeUnit(ch[0]);
        const std::size_t cost = bytes ? bytes->size() : ch.size();
        if (taken + cost > kMaxSearchTextBytes)
            break;
        taken += cost;
        if (bytes) {
            out.bytes.append(*bytes);
            out.units.append(cp932::toUtf16(*bytes));
        } else {
            out.outsideCodePage = true;
            out.units.append(ch);
        }
    }
    return out;
}

std::optional<std::string> ownCodeText(const std::string& utf8Text, std::int32_t mode)
{
    std::string out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(utf8Text.data());
    for (std::size_t i = 0; i < utf8Text.size();) {
        const utf8::Decoded d = utf8::decode(p + i, utf8Text.size() - i);
        // Bytes that do not decode fail the whole text; going on with a length of 0 would also
        // leave i in place and never end the loop.
        if (d.length == 0)
            return std::nullopt;
        i += std::size_t(d.length);
        const std::optional<CodeBytes> bytes = encodeCharacter(mode, d.ch);
        if (!bytes)
            return std::nullopt;
        // Unlike a character without a code, excess length only cuts the text: 90 characters of
        // three bytes each yield the first 85, which is 255 bytes.
        if (out.size() + std::size_t(bytes->length) > kMaxSearchTextBytes)
            break;
        out.append(reinterpret_cast<const char*>(bytes->bytes), std::size_t(bytes->length));
    }
    return out;
}

std::optional<SearchPattern> searchPatternOf(const std::string& text, std::int32_t method, std::int32_t charCodeMode,
                                             bool& unencodable)
{
    unencodable = false;
    if (method == SearchHexData)
        return buildPattern(searchBytes(text), method, charCodeMode);
    // unicodePattern gets only the units, so both string methods give the same pattern in this
    // mode.
    if (charCodeMode == CharCodeUnicode)
        return unicodePattern(readStringText(text).units);
    const std::optional<std::string> bytes = stringTextBytes(text, charCodeMode);
    if (!bytes) {
        // No byte stands for a character; a stand-in would find something else.
        unencodable = true;
        return std::nullopt;
    }
    return buildPattern(*bytes, method, charCodeMode);
}

std::optional<std::string> stringTextBytes(const std::string& text, std::int32_t charCodeMode)
{
    if (readsOwnCharacters(charCodeMode))
        return ownCodeText(text, charCodeMode);
    const StringText st = readStringText(text);
    if (charCodeMode == CharCodeUnicode) {
        std::string out;
        appendLe16Units(out, st.units);
        return out;
    }
    if (st.outsideCodePage)
        return std::nullopt;
    return st.bytes;
}

void moveToRange(Editor& ed, std::int32_t start, std::int32_t count)
{
    ViewState& v = ed.view;
    if (ed.surface)
        ed.surface->takeFocus();
    v.setCaretOffset(start);
    // The anchor takes the end of the range and the caret its start, so the row scrolled into view
    // is the one where the hit begins. For 4 bytes at 256 the caret is at 256 and the anchor at
    // 260.
    v.selectionAnchor = start + count;
    updateSelectionAs(ed, true);
    scrollCaretIntoView(ed);
    refreshView(ed, repaint::Whole);
}

void searchNext(Editor& ed, const std::string& text) { runSearch(ed, text, Direction::Next); }

void searchPrevious(Editor& ed, const std::string& text) { runSearch(ed, text, Direction::Previous); }

void searchFromTop(Editor& ed, const std::string& text) { runSearch(ed, text, Direction::FromTop); }

void jumpToAddress(Editor& ed, const std::string& text)
{
    if (text.empty())
        return;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::uint32_t a = 0;
    // Stops at the first character that is no digit, and the test below then refuses the text, so
    // spaces may lead but not trail. 1F gives 1 * 16 + 15 = 31.
    for (int d; i < text.size() && (d = hexDigitValue(std::uint8_t(text[i]))) >= 0; ++i)
        a = a * 16 + std::uint32_t(d);
    if (i < text.size()) {
        ed.prompts.beep();
        return;
    }
    // With a section map shown, the number is an address of that map and must become a document
    // offset before it is compared with the length.
    if (const SectionMap* map = shownSectionMap(ed)) {
        const std::optional<std::uint32_t> offset = map->addressToOffset(a);
        if (!offset) {
            ed.prompts.beep();
            return;
        }
        a = *offset;
    }
    // An offset equal to the length is accepted, as the caret may stand just behind the last byte.
    // Comparing unsigned keeps large values from becoming negative offsets in the cast below.
    if (a > std::uint32_t(ed.doc.length)) {
        ed.prompts.beep();
        return;
    }
    ViewState& v = ed.view;
    if (ed.surface)
        ed.surface->takeFocus();
    v.setCaretOffset(std::int32_t(a));
    scrollCaretIntoView(ed);
    updateSelectionAs(ed, false);
    refreshView(ed, repaint::Whole);
}

void setSearchMethod(Editor& ed, std::int32_t method)
{
    if (method < SearchString || method > SearchJump)
        return;
    ed.searchMethod = method;
    ed.sink.searchMethodChanged(method);
}

} // namespace kx
