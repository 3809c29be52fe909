#include "shell/shell_integration.h"

#include "editor/document_io.h"
#include "editor/editor.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

namespace kx {

void openDroppedFiles(Editor& ed, const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    const std::string dropped = paths.front();
    ed.doc.pendingPath = dropped;
    if (!promptSaveChanges(ed, SaveVerb::Open)) {
        ed.doc.pendingPath.clear();
        return;
    }
    // Saving first may have chosen a path of its own; the drop still opens
    // the dropped file.
    ed.doc.pendingPath = dropped;
    loadDocument(ed);
}

std::string deleteSettingsQuestion(const std::string& location)
{
    // The user is told which file goes, so that nothing else is feared lost.
    std::string file = location.empty() ? std::string("設定ファイル") : "設定ファイル「" + location + "」";
    return "設定を保持している" + file + "を削除してKestrixを終了します。\r\nよろしいですか？";
}

bool deleteSettings(Editor& ed, SettingsStore* store)
{
    if (ed.prompts.messageBox(deleteSettingsQuestion(store ? store->location() : std::string()),
                              MbYesNo | MbIconWarning | MbDefButton2) != Answer::Yes)
        return false;
    // A failure is silent: the program ends anyway and writes nothing back.
    if (store)
        store->deleteKey();
    ed.settingsSaveEnabled = false;
    return true;
}

} // namespace kx
