// kestrix-patch: makes, previews, verifies and applies patch files from a
// shell, with the engines and messages of the patch windows.

#include "terminal_host.h"
#include "version.h"

#include "patch/patch_applier.h"
#include "patch/patch_maker.h"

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
    "終了コード: 0 成功・有効・パッチ済み, 1 不一致・いいえ・中断, 2 エラー\n";

int usageError(const char* what)
{
    std::fprintf(stderr, "kestrix-patch: %s\n%s", what, kUsage);
    return 2;
}

int exitStatus(PatchOutcome o)
{
    switch (o) {
    case PatchOutcome::Completed:
    case PatchOutcome::Valid:
    case PatchOutcome::AlreadyPatched:
        return 0;
    case PatchOutcome::Mismatch:
    case PatchOutcome::Declined:
    case PatchOutcome::Cancelled:
        return 1;
    case PatchOutcome::Failed:
        break;
    }
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> operands;
    bool yes = false, optionsEnded = false;
    std::optional<std::string> backupFolder;
    bool backup = true, keepTime = true;
    bool backupGiven = false, noBackupGiven = false, keepGiven = false, noKeepGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
            operands.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("kestrix-patch %s\n", KESTRIX_VERSION);
            return 0;
        } else if (a == "--yes" || a == "-y") {
            yes = true;
        } else if (a == "--backup") {
            if (++i >= argc)
                return usageError("--backup にはフォルダを指定してください。");
            backupFolder = argv[i];
            backupGiven = true;
        } else if (a == "--no-backup") {
            backup = false;
            noBackupGiven = true;
        } else if (a == "--keep-time") {
            keepTime = true;
            keepGiven = true;
        } else if (a == "--no-keep-time") {
            keepTime = false;
            noKeepGiven = true;
        } else {
            return usageError(("不明なオプションです: " + a).c_str());
        }
    }
    if ((backupGiven && noBackupGiven) || (keepGiven && noKeepGiven))
        return usageError("矛盾するオプションが指定されています。");
    if (operands.empty())
        return usageError("コマンドを指定してください。");

    const std::string command = operands[0];
    const std::size_t count = operands.size() - 1;
    const bool applyOptions = backupGiven || noBackupGiven || keepGiven || noKeepGiven;
    PatchOutcome outcome;

    if (command == "make" || command == "preview") {
        const bool create = command == "make";
        if (count != (create ? 3u : 2u))
            return usageError("引数の数が正しくありません。");
        if (applyOptions)
            return usageError("このオプションは apply でのみ使えます。");
        TerminalHost host(yes, !create);
        MakeRequest r;
        r.mode = create ? MakeMode::Create : MakeMode::Preview;
        r.beforePath = operands[1];
        r.after.path = operands[2];
        if (create)
            r.patchPath = operands[3];
        outcome = makePatch(host, r);
    } else if (command == "verify" || command == "apply") {
        const bool execute = command == "apply";
        if (count != 2)
            return usageError("引数の数が正しくありません。");
        if (!execute && applyOptions)
            return usageError("このオプションは apply でのみ使えます。");
        ApplyRequest r;
        r.patchPath = operands[1];
        r.targetFolder = operands[2];
        r.mode = execute ? ApplyMode::Execute : ApplyMode::Verify;
        r.backup = execute && backup;
        r.keepTimeStamp = keepTime;
        if (backupFolder) {
            r.backupFolder = *backupFolder;
            r.backupFolderNamed = true;
        } else {
            // The backup name the window links to the target folder, joined
            // as the engine joins names, so that it is found inside it.
            r.backupFolder = patchFolderForm(r.targetFolder) + "backup";
        }
        if (r.patchPath == "-")
            r.directInputFd = STDIN_FILENO;
        TerminalHost host(yes, false);
        outcome = applyPatch(host, r);
    } else {
        return usageError(("不明なコマンドです: " + command).c_str());
    }
    std::fflush(stdout);
    return exitStatus(outcome);
}
