#pragma once
// Copy, cut and paste through the private clipboard format, and the four
// text forms of a selection.

namespace kx {

struct Editor;

enum class CopyForm { Binary, String, HexSequence, DumpList, SourceArray };

void copySelection(Editor& ed, CopyForm form);
void cutSelection(Editor& ed);
void pasteClipboard(Editor& ed);
// Whether the private format can be pasted; with apply, enables Paste and its button accordingly.
bool updatePasteCommand(Editor& ed, bool apply);

} // namespace kx
