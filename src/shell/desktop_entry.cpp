/*
 * Asks the user, then writes the icons and a desktop entry below a data folder and reports the
 * outcome. makeDesktopEntry() holds the dialogue and checks both paths, writeDesktopEntry()
 * creates the folders and files, and desktopEntryText() builds the text with the program's path
 * passed through execArgument(). A failed write comes back as false up to makeDesktopEntry(),
 * which shows the same message whichever step it was.
 */
#include "shell/desktop_entry.h"

#include "editor/editor.h"
#include "platform/files.h"
#include "platform/mime_types.h"
#include "platform/prompts.h"

#include <string_view>

namespace kx {

namespace {

constexpr const char* kQuestion =
    "アプリケーションメニューと「別のアプリケーションで開く」の一覧にKestrixを追加します。\r\nよろしいですか？";
constexpr const char* kDone = "ショートカットを作成しました。";
constexpr const char* kFailed = "ショートカットの作成に失敗しました。";

// Types a binary editor is the sensible choice for, beside any file at all.
constexpr const char* kMimeTypes =
    "application/octet-stream;application/x-executable;application/x-sharedlib;"
    "application/x-object;application/x-dosexec;application/vnd.microsoft.portable-executable;";

bool writeText(const std::string& path, std::string_view text)
{
    return files::writeWholeFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), 0644);
}

} // namespace

std::string defaultDataHome() { return files::userBaseFolder("XDG_DATA_HOME", ".local/share"); }

// Two passes, and their order matters: the first quotes for the Exec key, the second escapes the
// result as a string value, including the backslashes the first one added. /opt/a b$c becomes
// "/opt/a b\$c" and then "/opt/a b\\$c", quotes included.
std::string execArgument(const std::string& argument)
{
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    // An empty argument needs the quotes too, or it would vanish from the command line.
    bool quote = argument.empty() || argument.find_first_of(reserved) != std::string::npos;
    std::string arg;
    for (char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            arg += '\\';
        arg += c;
    }
    if (quote)
        arg = '"' + arg + '"';
    // Then the rules of every string value: "%" is a field code unless
    // doubled, and "\" starts an escape.
    std::string value;
    for (char c : arg) {
        if (c == '%')
            value += "%%";
        else if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\t')
            value += "\\t";
        else if (c == '\r')
            value += "\\r";
        else
            value += c;
    }
    return value;
}

std::string desktopEntryText(const std::string& executable)
{
    std::string text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=Kestrix\n";
    text += "Name[ja]=Kestrix\n";
    text += "GenericName=Binary Editor\n";
    text += "GenericName[ja]=バイナリエディタ\n";
    text += "Comment=Edit any file as a hex dump\n";
    text += "Comment[ja]=ファイルを16進ダンプで編集します\n";
    // %f is added after the escaping; inside execArgument() it would turn into %%f and no longer
    // stand for the chosen file.
    text += "Exec=" + execArgument(executable) + " %f\n";
    text += "Icon=" + std::string(kIconName) + "\n";
    text += "Terminal=false\n";
    text += "Categories=Utility;\n";
    text += "Keywords=hex;binary;patch;\n";
    text += "Keywords[ja]=バイナリ;16進;パッチ;\n";
    text += "StartupWMClass=kestrix\n";
    // kMimeTypes already ends in a semicolon, so the patch type follows without one.
    text += "MimeType=" + std::string(kMimeTypes) + kPatchMimeType + ";\n";
    return text;
}

// The entry is written last, so a failed icon leaves it untouched; icons written before the
// failure stay.
bool writeDesktopEntry(const std::string& dataHome, const std::string& executable, const IconFiles& icons)
{
    for (const auto& [size, png] : icons) {
        std::string folder = dataHome + "/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        if (!files::ensureFolderPath(folder, 0755) || !writeText(folder + "/" + kIconName + ".png", png))
            return false;
    }
    std::string applications = dataHome + "/applications";
    if (!files::ensureFolderPath(applications, 0755))
        return false;
    return writeText(applications + "/" + kDesktopEntryName, desktopEntryText(executable));
}

void makeDesktopEntry(Editor& ed, const std::string& executable, const std::string& dataHome, const IconFiles& icons)
{
    if (ed.prompts.messageBox(kQuestion, MbYesNo | MbIconInformation | MbDefButton2) != Answer::Yes)
        return;
    if (dataHome.empty() || dataHome[0] != '/')
        return;
    // An empty path would give Exec a quoted empty string, so it fails before any file is touched.
    if (executable.empty() || !writeDesktopEntry(dataHome, executable, icons)) {
        ed.prompts.messageBox(kFailed, MbOk | MbIconWarning);
        return;
    }
    ed.prompts.messageBox(kDone, MbOk | MbIconInformation);
}

} // namespace kx
