#pragma once
// The editor context: everything the program keeps while it runs (the
// document, the caret and view state, the journal, the settings flags) and
// the services it talks through. Operations are free functions over it, so a
// test can make as many editors as it likes.

#include "core/document.h"
#include "core/search_history.h"
#include "core/search_method.h"
#include "core/undo_journal.h"
#include "shell/shell_sink.h"
#include "shell/status_flags.h"
#include "view/view_font.h"
#include "view/view_metrics.h"
#include "view/view_state.h"

#include <string>

namespace kx {

class Clipboard;
class Prompts;
class ViewSurface;

struct Editor {
    Editor(Prompts& prompts, ShellSink& shell) : prompts(prompts), shell(shell) {}

    Document doc;
    ViewState view;
    ViewMetrics metrics;
    UndoJournal journal;
    StatusFlags flags;
    ViewFont viewFont;
    std::int32_t searchMethod = SearchString;
    std::string initialPatDir;       // where the .pat file dialogs start
    bool settingsSaveEnabled = true; // cleared once the settings are deleted

    Prompts& prompts;
    ShellSink& shell;
    ViewSurface* surface = nullptr; // null until the view window exists
    Clipboard* clipboard = nullptr; // null: nothing can be copied or pasted
    SearchHistory searchHistory;
};

} // namespace kx
