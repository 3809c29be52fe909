#pragma once
// What the patch creation and application windows decide without a window:
// which buttons are live, the names one field gives another, where a drop
// lands, what a paste into the direct-input box becomes, and what the
// windows remember between openings while the program runs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// Creation window: 作成 needs all three names (the after name unless the
// document is the after content); プレビュー needs no patch name.
struct CreationButtons {
    bool make = false;
    bool preview = false;
    bool operator==(const CreationButtons&) const = default;
};
CreationButtons creationButtons(std::string_view before, bool afterFromDocument, std::string_view after,
                                std::string_view patch);

// Application window: 実行 and 確認 need a patch source (the direct-input
// text in direct-input mode, else the patch field), a target folder and,
// with the backup option on, a backup folder.
bool applicationButtonsEnabled(bool directInput, std::string_view patchPath, std::string_view directText,
                               std::string_view targetFolder, bool backup, std::string_view backupFolder);

// The folder a linked field takes from a path: the path cut at its last
// separator; the root stands for itself ("/" and "/a.pat" both give "/").
std::string linkedFolderOf(const std::string& path);

// The backup folder linked to a target folder: "backup" inside it.
std::string linkedBackupFolder(const std::string& folder);

// The patch name linked to a before file: its extension, the part from the
// last "." after the last separator, replaced by ".pat"; ".pat" appended
// when it has none.
std::string linkedPatchName(const std::string& beforePath);

// Where a file dropped on the application window lands, by the client point.
enum class DropArea { Patch, Target, Backup };
DropArea applicationDropArea(int x, int y);

// A paste into the direct-input box: line ends made CR LF, cut at the 29,999th
// byte (never inside a character of the UTF-8 text).
inline constexpr std::size_t kDirectInputPasteLimit = 29999;
std::string normalizeDirectInputPaste(std::string_view text);

// The creation window's run memory: the three names as last closed and the
// after-source choice (the document at program start).
struct CreationMemory {
    std::string before;
    std::string after;
    std::string patch;
    bool afterFromDocument = true;
};
// The application window's: the patch name, the target folder, the mode.
struct ApplicationMemory {
    std::string patch;
    std::string target;
    bool directInput = false;
};
struct PatchRunMemory {
    CreationMemory creation;
    ApplicationMemory application;
};
// The one kept while this program runs; a new run starts with it empty.
PatchRunMemory& patchRunMemory();

// The after source a creation window opens with: an empty document cannot
// be the after content.
inline bool openingAfterFromDocument(const CreationMemory& memory, std::int64_t documentLength)
{
    return memory.afterFromDocument && documentLength > 0;
}

} // namespace kx
