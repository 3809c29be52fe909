/*
 * Turns the first argument into an action or a path, and holds the texts for usage and for a
 * missing display.
 */
#include "shell/startup.h"

#include <cstring>

namespace kx {

const char kUsageText[] =
    "使い方: kestrix [ファイル]\n"
    "  ファイルを開いてバイナリエディタを起動します。\n"
    "  ファイルを省略すると新規のファイルで起動します。\n"
    "  2つ目以降の引数は無視されます。\n"
    "\n"
    "  --help     この説明を表示して終了します\n"
    "  --version  バージョンを表示して終了します\n";

const char kNoDisplayText[] =
    "kestrix: ディスプレイに接続できません。Kestrixはグラフィカルなセッション (X11 または Wayland) で起動してください。\n"
    "kestrix: cannot open a display; the editor needs a graphical session (DISPLAY or WAYLAND_DISPLAY).\n";

CommandLine parseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    // No argument leaves the defaults: Edit without a path.
    if (argc < 2 || argv[1] == nullptr)
        return line;
    const char* first = argv[1];
    // The whole argument must match, case included, so "--Help" is taken as a path; an empty
    // argument sets no path.
    if (std::strcmp(first, "--help") == 0)
        line.action = CommandLine::Action::Help;
    else if (std::strcmp(first, "--version") == 0)
        line.action = CommandLine::Action::Version;
    else if (*first != '\0')
        line.path = std::string(first);
    return line;
}

} // namespace kx
