/*
 * Answers the patch windows' questions from plain strings and numbers, so no widget is needed.
 * Apart from patchRunMemory, which hands out one shared object, each function depends on its
 * arguments alone.
 */
#include "patch/patch_window_rules.h"

#include "core/paths.h"
#include "platform/utf8_cut.h"

#include <algorithm>

namespace kx {
namespace {

// Local paths: only "/" separates folders; a backslash is part of a name.
bool isSeparator(char c) { return c == '/'; }

// Bytes of a UTF-8 sequence that this byte starts; a stray continuation
// byte counts as one.
std::size_t sequenceLength(unsigned char c)
{
    if (c >= 0xF0 && c < 0xF8)
        return 4;
    if (c >= 0xE0)
        return 3;
    if (c >= 0xC0)
        return 2;
    return 1;
}

} // namespace

CreationButtons creationButtons(std::string_view before, bool afterFromDocument, std::string_view after,
                                std::string_view patch)
{
    // The document stands in for the after name, so an empty after name blocks the buttons only
    // when the document is not used.
    const bool sources = !before.empty() && (afterFromDocument || !after.empty());
    return {sources && !patch.empty(), sources};
}

bool applicationButtonsEnabled(bool directInput, std::string_view patchPath, std::string_view directText,
                               std::string_view targetFolder, bool backup, std::string_view backupFolder)
{
    // Only the source in use counts: in direct mode a filled patch field does not enable the
    // buttons.
    const bool source = directInput ? !directText.empty() : !patchPath.empty();
    return source && !targetFolder.empty() && (!backup || !backupFolder.empty());
}

std::string linkedFolderOf(const std::string& path)
{
    if (path == "/")
        return path;
    return folderOfPath(path);
}

std::string linkedBackupFolder(const std::string& folder)
{
    // "/" gives "/backup", not "//backup".
    if (!folder.empty() && isSeparator(folder.back()))
        return folder + "backup";
    return folder + "/backup";
}

std::string linkedPatchName(const std::string& beforePath)
{
    std::size_t dot = std::string::npos;
    // Searches backwards and stops at the first separator, so a dot in a folder name is not taken:
    // "/a.b/c" gives "/a.b/c.pat", "/d/x.tar.gz" gives "/d/x.tar.pat".
    for (std::size_t i = beforePath.size(); i-- > 0;) {
        if (isSeparator(beforePath[i]))
            break;
        if (beforePath[i] == '.') {
            dot = i;
            break;
        }
    }
    return (dot == std::string::npos ? beforePath : beforePath.substr(0, dot)) + ".pat";
}

DropArea applicationDropArea(int x, int y)
{
    // Right and bottom edges are outside: x 353 still hits, 354 does not.
    if (x >= 14 && x < 354 && y >= 77 && y < 119)
        return DropArea::Target;
    if (x >= 24 && x < 344 && y >= 180 && y < 200)
        return DropArea::Backup;
    return DropArea::Patch;
}

std::string normalizeDirectInputPaste(std::string_view text)
{
    std::string out;
    // A lone line end grows from one byte to two, hence the doubling.
    out.reserve(std::min(text.size() * 2, kDirectInputPasteLimit + 1));
    for (std::size_t i = 0; i < text.size() && out.size() <= kDirectInputPasteLimit;) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            // CR LF is taken as one line end; a lone CR or LF also becomes CR LF.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2u : 1u;
            continue;
        }
        // Copies whole characters; a sequence cut off by the end of the text is copied as far as
        // it goes.
        const std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(c)), text.size() - i);
        out.append(text.substr(i, n));
        i += n;
    }
    if (out.size() > kDirectInputPasteLimit) {
        // Back to the start of the character the limit falls in.
        out.resize(utf8CutPoint(out, kDirectInputPasteLimit));
    }
    return out;
}

PatchRunMemory& patchRunMemory()
{
    static PatchRunMemory memory;
    return memory;
}

} // namespace kx
