#include "shell/added_histories.h"

#include "editor/editor.h"
#include "platform/settings_store.h"
#include "shell/settings.h"

#include <string>
#include <vector>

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
    for (const List& list : kLists) {
        std::vector<std::string> texts;
        for (int k = 0; k < kSearchHistoryLimit; ++k) {
            std::string text;
            if (!readString(key, historyValueName(list.prefix, k), text))
                break;
            texts.push_back(std::move(text));
        }
        (ed.*list.history).setEntries(std::move(texts));
    }
}

void writeAddedHistories(SettingsKey& key, const Editor& ed)
{
    for (const List& list : kLists) {
        int k = 0;
        // A text that would not read back would end the list there: such
        // a text is left out, so the ones after it still come back.
        for (const std::string& text : (ed.*list.history).entries())
            if (k < kSearchHistoryLimit && text.size() <= kMaxSettingsText && text.find('\0') == std::string::npos)
                writeString(key, historyValueName(list.prefix, k++), text);
        if (k < kSearchHistoryLimit)
            key.remove(historyValueName(list.prefix, k));
    }
}

} // namespace kx
