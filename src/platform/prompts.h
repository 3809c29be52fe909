#pragma once
// What the logic asks of the user: message boxes, the beep and the file
// dialogs. The Qt implementation shows real dialogs; tests script answers.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kx {

// Message box styles, with the values Windows gave them so that a style reads
// the same in every layer: one button set, one icon, one default button.
enum MessageStyle : unsigned {
    MbOk = 0x0,
    MbOkCancel = 0x1,
    MbYesNoCancel = 0x3,
    MbYesNo = 0x4,
    MbIconError = 0x10,
    MbIconQuestion = 0x20,
    MbIconWarning = 0x30,
    MbIconInformation = 0x40,
    MbDefButton2 = 0x100,
    MbDefButton3 = 0x200,
};
inline constexpr unsigned kButtonMask = 0xF;
inline constexpr unsigned kIconMask = 0xF0;
inline constexpr unsigned kDefaultMask = 0xF00;

enum class Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Which window owns a message box; the owner decides where it shows and
// which window it blocks.
enum class Owner { MainWindow, SaveDialog, PatchWindow, PropertiesWindow, FontDialog };

struct FileDialogRequest {
    bool forSave = false;
    std::string initialDir;
    std::string initialName;                         // file name only
    std::string filterText;                          // the one filter, e.g. "すべてのﾌｧｲﾙ (*.*)"
    std::string filterPattern = std::string(1, '*'); // the pattern every file matches
    // Save dialog: asked on OK with the chosen path; false keeps the dialog open.
    std::function<bool(const std::string&)> acceptChosen;
    // A MIME type the first filter also holds files to by their content
    // (where the desktop knows the type); empty: the pattern alone.
    std::string filterMimeType;
    // Filters offered after the first one: text and pattern.
    std::vector<std::pair<std::string, std::string>> moreFilters;
    std::string title;       // empty: the dialog's own
    std::string acceptLabel; // empty: the dialog's own
    bool mustExist = false;  // a save dialog used as a chooser of existing files
    Owner owner = Owner::MainWindow;
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // Caption is always "Kestrix". The text keeps "\r\n" line breaks.
    virtual Answer messageBox(const std::string& text, unsigned style, Owner owner = Owner::MainWindow) = 0;
    virtual void beep() = 0;
    // The chosen full path, or nothing when cancelled.
    virtual std::optional<std::string> askFile(const FileDialogRequest& request) = 0;
    // The folder browser: the chosen folder, or nothing when cancelled.
    virtual std::optional<std::string> askFolder(const std::string& title, Owner owner)
    {
        (void)title;
        (void)owner;
        return std::nullopt;
    }
};

} // namespace kx
