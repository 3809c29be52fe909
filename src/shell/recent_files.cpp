/*
 * Keeps the recent paths and the File menu's items in step: a change to the slots is followed by
 * the matching change to the menu model. Adding first looks the path up, to tell a move to the top
 * from a new entry; clearing the list and finding a file gone both take entries out through
 * removeSlot. The item of slot n has command kFirstRecentCommand + n and is inserted at position
 * kFirstRecentPosition + n, and one separator follows the items while there are any.
 */
#include "shell/recent_files.h"
#include "platform/ascii.h"

#include "editor/document_io.h"
#include "editor/editor.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "shell/command_ids.h"

#include <algorithm>

namespace kx {
namespace {

constexpr char kMissingFile[] = "\r\nこのファイルは存在しません。MRUリストから削除しました。";

// Letters compare without regard to case, as the list always has; bytes of
// other characters compare exactly.
bool samePathIgnoringCase(const std::string& a, const std::string& b) { return equalIgnoringAsciiCase(a, b); }

int findSlot(const RecentFiles& recent, const std::string& path)
{
    for (int i = 0; i < recent.recentCount; ++i)
        if (samePathIgnoringCase(recent.recentFiles[std::size_t(i)], path))
            return i;
    return -1;
}

// Changes texts only, for slots 0 to last inclusive; a last of -1 does nothing. Callers insert or
// remove items themselves.
void rewriteItems(RecentFiles& recent, int last)
{
    for (int j = 0; j <= last && j < recent.recentCount; ++j)
        recent.fileMenu.setText(kFirstRecentCommand + j, recentMenuText(j, recent.recentFiles[std::size_t(j)]));
}

// Takes slot i out: the later ones move up, their items follow, the last
// item goes, and with the list empty its separator goes too.
void removeSlot(RecentFiles& recent, int i)
{
    // Once lowered, the count is the index of the slot that falls free: with four entries and i =
    // 1 it becomes 3, slots 2 and 3 move to 1 and 2, and slot 3 loses its text and item.
    --recent.recentCount;
    for (int j = i; j < recent.recentCount; ++j)
        recent.recentFiles[std::size_t(j)] = recent.recentFiles[std::size_t(j + 1)];
    recent.recentFiles[std::size_t(recent.recentCount)].clear();
    rewriteItems(recent, recent.recentCount - 1);
    recent.fileMenu.removeCommand(kFirstRecentCommand + recent.recentCount);
    // With the last item gone, the separator has moved up to kFirstRecentPosition; the check keeps
    // a command there from being removed instead.
    if (recent.recentCount == 0) {
        const auto& items = recent.fileMenu.items();
        if (std::size_t(kFirstRecentPosition) < items.size() && items[kFirstRecentPosition].separator())
            recent.fileMenu.removeAt(kFirstRecentPosition);
    }
}

} // namespace

// Separators share command 0, so asking for 0 answers -1 rather than the first separator.
int MenuModel::positionOf(int command) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].command == command && command != 0)
            return int(i);
    return -1;
}

void MenuModel::insertAt(int position, MenuItem item)
{
    // A position past the end appends, a negative one inserts at the front.
    position = std::clamp(position, 0, int(items_.size()));
    items_.insert(items_.begin() + position, std::move(item));
}

bool MenuModel::insertBefore(int command, MenuItem item)
{
    int p = positionOf(command);
    if (p < 0)
        return false;
    insertAt(p, std::move(item));
    return true;
}

bool MenuModel::setText(int command, const std::string& text)
{
    int p = positionOf(command);
    if (p < 0)
        return false;
    items_[std::size_t(p)].text = text;
    return true;
}

bool MenuModel::removeCommand(int command)
{
    int p = positionOf(command);
    return p >= 0 && removeAt(p);
}

bool MenuModel::removeAt(int position)
{
    if (position < 0 || position >= int(items_.size()))
        return false;
    items_.erase(items_.begin() + position);
    return true;
}

MenuModel standardFileMenu()
{
    // Exit stands at index 9, which is kFirstRecentPosition, so the first recent item lands just
    // before it.
    return MenuModel({
        {cmd::New, "新規作成(&N)\tCtrl+N"},
        {cmd::Open, "開く(&O)...\tCtrl+O"},
        {cmd::Reload, "再読み込み(&R)", true},
        {cmd::Save, "上書き保存(&S)\tCtrl+S"},
        {cmd::SaveAs, "名前を付けて保存(&A)..."},
        {0, ""},
        {cmd::PatchCreate, "パッチファイル作成(&M)..."},
        {cmd::PatchApply, "パッチファイル実行(&E)..."},
        {0, ""},
        {cmd::Exit, "終了(&X)"},
    });
}

std::string recentMenuText(int slot, const std::string& path)
{
    std::string text(1, '&');
    text += std::to_string(slot + 1);
    text += ' ';
    // Slot 1 with "/a&b" gives "&2 /a&&b".
    for (char c : path) {
        text += c;
        if (c == '&')
            text += '&';
    }
    return text;
}

void addRecentFile(RecentFiles& recent, const std::string& path)
{
    if (path.empty())
        return;
    auto& slots = recent.recentFiles;
    int found = findSlot(recent, path);
    if (found >= 0) {
        // Only slots 0 to found change: with found = 2, a b c d becomes c a b d, and the fourth
        // item keeps its text.
        for (int j = found; j > 0; --j)
            slots[std::size_t(j)] = slots[std::size_t(j - 1)];
        slots[0] = path;
        rewriteItems(recent, found);
        return;
    }
    bool grew = recent.recentCount < kRecentSlots;
    if (grew)
        ++recent.recentCount;
    // When the list is full, the oldest path is overwritten here.
    for (int j = recent.recentCount - 1; j > 0; --j)
        slots[std::size_t(j)] = slots[std::size_t(j - 1)];
    slots[0] = path;
    int last = recent.recentCount - 1;
    // After growth the last slot has no item yet, so its text comes with the insertion below.
    rewriteItems(recent, grew ? last - 1 : last);
    if (grew) {
        recent.fileMenu.insertAt(kFirstRecentPosition + last,
                                 {kFirstRecentCommand + last, recentMenuText(last, slots[std::size_t(last)])});
        if (recent.recentCount == 1)
            recent.fileMenu.insertBefore(cmd::Exit, MenuItem{});
    }
}

void clearRecentFiles(RecentFiles& recent)
{
    while (recent.recentCount > 0)
        removeSlot(recent, recent.recentCount - 1);
    for (auto& s : recent.recentFiles)
        s.clear();
}

void openRecentFile(Editor& ed, RecentFiles& recent, int slot)
{
    if (slot < 0 || slot >= kRecentSlots)
        return;
    // Taken before the save question: saving there puts its own file at the
    // top and moves this one down.
    const std::string path = slot < recent.recentCount ? recent.recentFiles[std::size_t(slot)] : std::string();
    if (!promptSaveChanges(ed, SaveVerb::Open))
        return;
    if (path.empty())
        return;
    if (files::exists(path)) {
        ed.doc.pendingPath = path;
        loadDocument(ed);
        return;
    }
    std::string message = path + kMissingFile;
    // Looked up again by path, since a save may have moved it to another slot or pushed it out;
    // then nothing is removed but the warning still shows.
    int now = findSlot(recent, path);
    if (now >= 0)
        removeSlot(recent, now);
    ed.prompts.messageBox(message, MbIconWarning);
}

} // namespace kx
