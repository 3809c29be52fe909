#pragma once
// The editor context: everything the program keeps while it runs (the
// document, the caret and view state, the journal, the settings flags) and
// the services it talks through. Operations are free functions over it, so a
// test can make as many editors as it likes.

#include "core/search_history.h"
#include "core/search_method.h"
#include "core/undo_journal.h"
#include "editor/editor_sink.h"
#include "editor/inspector_edit.h"
#include "view/view_context.h"

#include <string>

namespace kx {

class Clipboard;
class Prompts;
class ReadAhead;

struct Editor : ViewContext {
    // The sink is wired by whoever owns the editor (the main window, a
    // test); so is the listener the document announces to.
    Editor(Prompts& shownPrompts, EditorSink& announcements) : prompts(shownPrompts), sink(announcements) {}
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    UndoJournal journal;
    std::int32_t searchMethod = SearchString;
    std::string initialPatDir;       // where the .pat file dialogs start
    bool settingsSaveEnabled = true; // cleared once the settings are deleted

    Prompts& prompts;
    EditorSink& sink;
    Clipboard* clipboard = nullptr; // null: nothing can be copied or pasted
    ReadAhead* readAhead = nullptr; // a file read while the program starts
    SearchHistory searchHistory;
    InspectorSettings inspector;
    // The replace window's two lists and the go-to dialog's, kept as the
    // search box's list is.
    SearchHistory replaceFindHistory;
    SearchHistory replaceWithHistory;
    SearchHistory gotoHistory;
};

// The section map whose memory addresses stand for the offsets, as the
// view shows them; null while offsets are shown.
inline const SectionMap* shownSectionMap(const Editor& ed)
{
    return ed.flags.has(status::ShowMemoryAddress) && ed.doc.sectionMap.exists() ? &ed.doc.sectionMap : nullptr;
}

} // namespace kx
