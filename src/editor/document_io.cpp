#include "editor/document_io.h"

#include "core/paths.h"
#include "editor/edit_state.h"
#include "editor/editor.h"
#include "editor/journal_records.h"
#include "editor/out_of_memory.h"
#include "platform/file_bytes.h"
#include "platform/files.h"
#include "platform/files_reasons.h"
#include "platform/read_ahead.h"
#include "view/caret_selection.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace kx {
namespace {

constexpr char kOpenFailed[] = "ファイルオープンに失敗しました。";
constexpr char kTooLarge[] = "ファイルが大きすぎます。開けるのは 2 GiB 未満のファイルです。";
constexpr char kReadFailed[] = "読み込み中にエラーが発生しました。";
constexpr char kSaveFailed[] = "ファイルセーブに失敗しました。";
constexpr char kFileFilter[] = "すべてのﾌｧｲﾙ (*.*)";

// The specified first line, then the file and why it could not be opened.
void openFailed(Editor& ed, const std::string& path, const std::string& reason)
{
    ed.prompts.messageBox(std::string(kOpenFailed) + "\r\n" + path + "\r\n" + reason, MbIconError);
}

std::string titleFor(const std::string& path, bool modified)
{
    std::string t = path.empty() ? std::string("Kestrix") : "Kestrix - " + path;
    return modified ? t + " *" : t;
}

// Opens and reads the file into fresh storage; only a complete read is
// handed back, so a failure at any step leaves the document as it was. Only
// a regular file is read: a folder, FIFO or device counts as one that cannot
// be opened (and a FIFO is never waited on).
bool readFileInto(Editor& ed, const std::string& path, ByteBlock& block, std::int32_t& length)
{
    if (ed.readAhead) {
        std::optional<ReadAhead::Bytes> ahead = ed.readAhead->take(path);
        ed.readAhead = nullptr;
        if (ahead) {
            block = std::move(ahead->block);
            length = ahead->length;
            return true;
        }
    }
    struct stat st {};
    files::UniqueFd fd = files::openRegularFile(path, O_RDONLY, &st);
    if (!fd) {
        openFailed(ed, path, files::reasonText(errno));
        return false;
    }
    // A length is signed 32-bit: a file of 2 GiB or more cannot be held, which
    // is no shortage of memory and is said as what it is.
    if (std::uint64_t(st.st_size) > std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
        openFailed(ed, path, kTooLarge);
        return false;
    }
    switch (files::takeFileBytes(fd.get(), std::size_t(st.st_size), block)) {
    case files::FileBytes::Ok: break;
    case files::FileBytes::NoMemory:
        ed.prompts.messageBox(kOutOfMemory, MbOk);
        openFailed(ed, path, files::reasonText(ENOMEM));
        return false;
    case files::FileBytes::ReadFailed: openFailed(ed, path, kReadFailed); return false;
    }
    length = std::int32_t(st.st_size);
    return true;
}

} // namespace

std::string windowTitle(const Editor& ed) { return titleFor(ed.doc.path, ed.doc.isModified()); }

void loadDocument(Editor& ed)
{
    Document& doc = ed.doc;
    if (ed.flags.has(status::PatDirectExecute)) {
        doc.pendingPath = expandLongPath(doc.pendingPath);
        if (isPatchFileName(doc.pendingPath)) {
            ed.sink.patchFileToApply();
            return;
        }
    }
    ByteBlock block;
    std::int32_t length = 0;
    if (!readFileInto(ed, doc.pendingPath, block, length))
        return;
    doc.storage = std::move(block);
    doc.length = length;
    doc.sectionMap = buildSectionMap(doc.bytes(), doc.length);
    doc.path = doc.pendingPath;
    ed.view.insertMode = false;
    remakeCaret(ed);
    resetDocumentState(ed);
    if (ed.flags.has(status::OpenEditProhibited))
        setEditProhibited(ed, true);
    doc.initialDir = folderOfPath(doc.path);
}

bool saveDocument(Editor& ed, bool updateTitle)
{
    Document& doc = ed.doc;
    if (doc.pendingPath.empty() || !files::writeWholeFile(doc.pendingPath, doc.bytes(), std::size_t(doc.length))) {
        ed.prompts.messageBox(kSaveFailed, MbIconError);
        return false;
    }
    // A save that replaced the loaded file would otherwise keep the old
    // file's disk space taken for as long as the document lives.
    doc.storage.letGoOfChangedFile();
    doc.path = doc.pendingPath;
    if (updateTitle) {
        ed.sink.titleChanged(titleFor(doc.path, false));
        ed.sink.reloadAvailable(true);
        ed.sink.searchBoxLookChanged();
    }
    doc.modifiedBalance = 0;
    doc.initialDir = folderOfPath(doc.path);
    ed.sink.recentFileAdded(doc.path);
    return true;
}

bool promptSaveChanges(Editor& ed, SaveVerb verb)
{
    Document& doc = ed.doc;
    if (doc.modifiedBalance == 0)
        return true;
    std::string text;
    if (doc.path.empty()) {
        text = "現在の編集内容をファイルに保存しますか？";
    } else {
        const char* verbText = verb == SaveVerb::New    ? "新規作成する"
                               : verb == SaveVerb::Open ? "別のファイルを開く"
                                                        : "終了する";
        text = doc.path + " は更新されています。\r\n" + verbText + "前に保存しますか？";
    }
    switch (ed.prompts.messageBox(text, MbIconWarning | MbYesNoCancel)) {
    case Answer::No: return true;
    case Answer::Yes:
        // A save that failed must not let New, Open or Exit drop the edits.
        return askFileName(ed, true) && saveDocument(ed, false);
    default: return false;
    }
}

bool askFileName(Editor& ed, bool forSave)
{
    Document& doc = ed.doc;
    doc.pendingPath = forSave ? fileNamePart(doc.path) : std::string();
    FileDialogRequest request;
    request.forSave = forSave;
    request.initialDir = doc.initialDir;
    request.initialName = doc.pendingPath;
    request.filterText = kFileFilter;
    if (forSave)
        request.acceptChosen = [&ed](const std::string& chosen) {
            return refuseReadOnly(ed, chosen, Owner::SaveDialog);
        };
    auto chosen = ed.prompts.askFile(request);
    if (!chosen) {
        doc.pendingPath.clear();
        return false;
    }
    doc.pendingPath = *chosen;
    return true;
}

bool refuseReadOnly(Editor& ed, const std::string& path, Owner owner)
{
    if (!files::isReadOnly(path))
        return true;
    ed.prompts.messageBox(
        path +
            "\r\nこのファイルは読み取り専用属性が設定されています。\r\n上書き保存する場合は、読み取り専用属性を外してください。",
        MbIconWarning, owner);
    return false;
}

void resetDocumentState(Editor& ed)
{
    Document& doc = ed.doc;
    ViewState& v = ed.view;
    doc.pendingPath.clear();
    v.firstColumn = 0;
    v.topRow = 0;
    updateScrollBars(ed);
    v.caretRow = v.caretColumn = 0;
    v.pane = PaneHex;
    v.nibble = 0;
    // The new document starts with nothing selected, whatever keys are held.
    v.extendSelection = v.dragExtends = false;
    updateSelection(ed);
    refreshView(ed, repaint::Whole);
    ed.sink.titleChanged(titleFor(doc.path, false));
    if (!doc.path.empty())
        ed.sink.recentFileAdded(doc.path);
    ed.sink.reloadAvailable(!doc.path.empty());
    ed.events().lengthChanged();
    emptyJournal(ed);
    doc.modifiedBalance = 0;
    ed.events().undoStateChanged();
    ed.sink.searchBoxLookChanged();
}

void adjustModified(Editor& ed, int delta)
{
    Document& doc = ed.doc;
    const std::int32_t before = doc.modifiedBalance;
    if (before == 0)
        ed.sink.titleChanged(titleFor(doc.path, true));
    doc.modifiedBalance = before + delta;
    if (doc.modifiedBalance == 0)
        ed.sink.titleChanged(titleFor(doc.path, false));
}

void newDocument(Editor& ed)
{
    if (!promptSaveChanges(ed, SaveVerb::New))
        return;
    ed.doc.path.clear();
    ed.doc.length = 0;
    // An untitled document has no executable header, so no section map.
    ed.doc.sectionMap = SectionMap{};
    resetDocumentState(ed);
    setEditProhibited(ed, false);
}

void openDocument(Editor& ed)
{
    if (promptSaveChanges(ed, SaveVerb::Open) && askFileName(ed, false))
        loadDocument(ed);
}

void reloadDocument(Editor& ed)
{
    Document& doc = ed.doc;
    if (!files::exists(doc.path)) {
        ed.prompts.messageBox(doc.path + "\r\nこのファイルは存在しません。", MbIconWarning);
        return;
    }
    if (ed.prompts.messageBox(doc.path + " を再読み込みしますか？", MbIconWarning | MbYesNo) == Answer::No)
        return;
    doc.pendingPath = doc.path;
    loadDocument(ed);
}

void saveCommand(Editor& ed)
{
    Document& doc = ed.doc;
    if (doc.path.empty()) {
        if (askFileName(ed, true))
            saveDocument(ed, true);
        return;
    }
    if (!refuseReadOnly(ed, doc.path, Owner::MainWindow))
        return;
    if (ed.prompts.messageBox(doc.path + " に上書き保存しますか？", MbIconWarning | MbOkCancel) == Answer::Cancel)
        return;
    doc.pendingPath = doc.path;
    saveDocument(ed, true);
}

void saveAsCommand(Editor& ed)
{
    if (askFileName(ed, true))
        saveDocument(ed, true);
}

bool exitRequested(Editor& ed) { return promptSaveChanges(ed, SaveVerb::Exit); }

} // namespace kx
