// kestrix-patch: makes, previews, verifies and applies patch files from a
// shell, with the engines and messages of the patch windows.

#include "terminal_host.h"
#include "version.h"

#include "patch/control_text.h"
#include "patch/patch_applier.h"
#include "patch/patch_maker.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kx;
using kx::cli::TerminalHost;

namespace {

const char kUsage[] =
    "使い方:\n"
    "  kestrix-patch make BEFORE AFTER PATCH [--yes]\n"
    "      BEFORE と AFTER の差分からパッチファイル PATCH を作成します。\n"
    "  kestrix-patch preview BEFORE AFTER [--yes]\n"
    "      作成されるパッチの先頭1500行を標準出力に表示します。\n"
    "  kestrix-patch verify PATCH TARGET-FOLDER [--yes]\n"
    "      パッチの書き換え前のデータを TARGET-FOLDER 内のファイルと比較します。\n"
    "  kestrix-patch apply PATCH TARGET-FOLDER [--backup FOLDER | --no-backup]\n"
    "                      [--keep-time | --no-keep-time] [--yes]\n"
    "      パッチを実行します。既定ではバックアップを TARGET-FOLDER/backup に取り、\n"
    "      タイムスタンプを維持します。\n"
    "  PATCH に - を指定すると、パッチを標準入力から読み込みます。\n"
    "  --yes    すべての確認に「はい」(OK) で答えます。\n"
    "  --help   この説明を表示します。\n"
    "  --version  バージョンを表示します。\n"
    "終了コード: 0 成功・有効・パッチ済み, 1 不一致・いいえ, 2 エラー,\n"
    "          3 中断 (Ctrl+C, SIGTERM, SIGHUP。書き換え対象ファイルの状態を表示します)\n";

constexpr int kStoppedStatus = 3;

int usageError(const char* what)
{
    std::fprintf(stderr, "kestrix-patch: %s\n%s", terminalText(what).c_str(), kUsage);
    return 2;
}

int exitStatus(PatchOutcome o)
{
    switch (o) {
    case PatchOutcome::Completed:
    case PatchOutcome::Valid:
    case PatchOutcome::AlreadyPatched: return 0;
    case PatchOutcome::Mismatch:
    case PatchOutcome::Declined: return 1;
    case PatchOutcome::Cancelled: return kStoppedStatus;
    case PatchOutcome::Failed: break;
    }
    return 2;
}

// A run asked to stop by a signal (also one that came while a question was
// open, which it answered No): true when it is to be reported as stopped.
bool stopped(const TerminalHost& host, PatchOutcome o)
{
    return o == PatchOutcome::Cancelled || (o == PatchOutcome::Declined && host.stopSignalSeen() != 0);
}

// The first line of a stop's message: what stopped the run.
std::string stopCause(const TerminalHost& host)
{
    switch (host.stopSignalSeen()) {
    case SIGTERM: return "SIGTERM を受けたため中断しました。";
    case SIGHUP: return "SIGHUP を受けたため中断しました。";
    default: return "中断しました。";
    }
}

// What the command line asks for, once the options are read.
struct Arguments {
    std::vector<std::string> operands;
    bool yes = false;
    std::optional<std::string> backupFolder;
    bool backup = true, keepTime = true;
    bool backupGiven = false, noBackupGiven = false, keepGiven = false, noKeepGiven = false;

    bool applyOptions() const { return backupGiven || noBackupGiven || keepGiven || noKeepGiven; }
};

// Reads the options into `args`; answers an exit status when the program is
// to end here (help, version or a usage error).
std::optional<int> readArguments(int argc, char** argv, Arguments& args)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
            args.operands.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("kestrix-patch %s\n", KESTRIX_VERSION);
            return 0;
        } else if (a == "--yes" || a == "-y") {
            args.yes = true;
        } else if (a == "--backup") {
            if (++i >= argc)
                return usageError("--backup にはフォルダを指定してください。");
            args.backupFolder = argv[i];
            args.backupGiven = true;
        } else if (a == "--no-backup") {
            args.backup = false;
            args.noBackupGiven = true;
        } else if (a == "--keep-time") {
            args.keepTime = true;
            args.keepGiven = true;
        } else if (a == "--no-keep-time") {
            args.keepTime = false;
            args.noKeepGiven = true;
        } else {
            return usageError(("不明なオプションです: " + a).c_str());
        }
    }
    if ((args.backupGiven && args.noBackupGiven) || (args.keepGiven && args.noKeepGiven))
        return usageError("矛盾するオプションが指定されています。");
    if (args.operands.empty())
        return usageError("コマンドを指定してください。");
    return std::nullopt;
}

// make BEFORE AFTER PATCH, or preview BEFORE AFTER.
int runMake(const Arguments& args, bool create)
{
    if (args.operands.size() - 1 != (create ? 3u : 2u))
        return usageError("引数の数が正しくありません。");
    if (args.applyOptions())
        return usageError("このオプションは apply でのみ使えます。");
    TerminalHost host(args.yes, !create);
    MakeRequest r;
    r.mode = create ? MakeMode::Create : MakeMode::Preview;
    r.beforePath = args.operands[1];
    r.after.path = args.operands[2];
    if (create)
        r.patchPath = args.operands[3];
    std::uint32_t entries = 0;
    const PatchOutcome o = makePatch(host, r, &entries);
    if (!stopped(host, o))
        return exitStatus(o);
    std::string text = stopCause(host);
    if (create && o == PatchOutcome::Cancelled) {
        // The blocks finished before the stop are in the file, whole.
        char count[96];
        std::snprintf(count, sizeof count, "\r\n中断までのパッチ %u 個が書き込まれています。", unsigned(entries));
        text += "\r\n" + r.patchPath + count;
    }
    host.messageBox(text, MbOk | MbIconWarning);
    return kStoppedStatus;
}

// verify PATCH TARGET-FOLDER, or apply with its backup and time options.
int runApply(const Arguments& args, bool execute)
{
    if (args.operands.size() - 1 != 2)
        return usageError("引数の数が正しくありません。");
    if (!execute && args.applyOptions())
        return usageError("このオプションは apply でのみ使えます。");
    ApplyRequest r;
    r.patchPath = args.operands[1];
    r.targetFolder = args.operands[2];
    r.mode = execute ? ApplyMode::Execute : ApplyMode::Verify;
    r.backup = execute && args.backup;
    r.keepTimeStamp = args.keepTime;
    if (args.backupFolder) {
        r.backupFolder = *args.backupFolder;
        r.backupFolderNamed = true;
    } else {
        // The backup name the window links to the target folder, joined
        // as the engine joins names, so that it is found inside it.
        r.backupFolder = patchFolderForm(r.targetFolder) + "backup";
    }
    if (r.patchPath == "-")
        r.directInputFd = STDIN_FILENO;
    TerminalHost host(args.yes, false);
    ApplyReport report;
    const PatchOutcome o = applyPatch(host, r, &report);
    if (!stopped(host, o))
        return exitStatus(o);
    host.messageBox(stopCause(host) + "\r\n" + stoppedTargetsText(report), MbOk | MbIconWarning);
    return kStoppedStatus;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (const std::optional<int> ended = readArguments(argc, argv, args))
        return *ended;
    const std::string& command = args.operands[0];
    int status;
    if (command == "make" || command == "preview")
        status = runMake(args, command == "make");
    else if (command == "verify" || command == "apply")
        status = runApply(args, command == "apply");
    else
        return usageError(("不明なコマンドです: " + command).c_str());
    std::fflush(stdout);
    return status;
}
