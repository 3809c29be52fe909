/*
 * Copies three of the editor's search histories from and to the settings; both directions walk one
 * table that pairs a value-name prefix with an Editor member, so neither can miss a list the other
 * handles.
 */
#include "shell/added_histories.h"

#include "editor/editor.h"
#include "shell/settings.h"

namespace kx {
namespace {

struct List {
    const char* prefix;
    SearchHistory Editor::*history;
};

constexpr List kLists[] = {
    {"ReplaceFindHistory_", &Editor::replaceFindHistory},
    {"ReplaceWithHistory_", &Editor::replaceWithHistory},
    {"GotoHistory_", &Editor::gotoHistory},
};

} // namespace

void readAddedHistories(const SettingsKey& key, Editor& ed)
{
    for (const List& list : kLists)
        (ed.*list.history).setEntries(readHistoryList(key, list.prefix));
}

void writeAddedHistories(SettingsKey& key, const Editor& ed)
{
    for (const List& list : kLists)
        writeHistoryList(key, list.prefix, (ed.*list.history).entries());
}

} // namespace kx
