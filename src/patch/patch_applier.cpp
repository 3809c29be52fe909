#include "patch/patch_applier.h"

#include "patch/beneath.h"
#include "patch/entry_order.h"
#include "patch/patch_files.h"
#include "patch/patch_parser.h"
#include "patch/patch_progress.h"
#include "patch/patch_text_source.h"
#include "patch/same_path.h"
#include "patch/target_name.h"
#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path_parts.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kx {
namespace {

const char kCannotOpen[] = "\r\n書き換え対象ファイルが開けません。";
const char kCannotBackUp[] = "\r\nこのファイルのバックアップが取れません。";
const char kFoldersOverlap[] =
    "書き換え対象ファイルのディレクトリとバックアップを取るディレクトリが重複しています。\r\n変更してください。";

// A path as SamePath compares it, for sets of paths.
std::string samePathKey(std::string path)
{
    for (char& c : path)
        c = asciiLower(c);
    return path;
}

class Run {
public:
    Run(PatchHost& host, const ApplyRequest& request, ApplyReport& report)
        : host_(host), request_(request), report_(report)
    {
    }
    PatchOutcome go();

private:
    // Shows the error; false, for steps that answer whether to go on.
    bool error(const std::string& text)
    {
        host_.messageBox(text, MbOk | MbIconError);
        return false;
    }
    // Shows the error and ends the run as failed.
    PatchOutcome fail(const std::string& text)
    {
        error(text);
        return PatchOutcome::Failed;
    }
    bool keepGoing() { return kx::keepGoing(host_); }
    // A target below the target folder, never through a link, regular files only.
    UniqueFd openTarget(std::size_t t, int flags) const
    {
        return openRegularBeneath(targetDir_.get(), subPaths_[t], flags);
    }
    PatchOutcome read();
    PatchOutcome compare();
    bool checkBeforeWriting();
    bool findBackupFolder(UniqueFd& folder);
    PatchOutcome backUp();
    PatchOutcome write();

    PatchHost& host_;
    const ApplyRequest& request_;
    ApplyReport& report_;
    std::string targetFolder_;
    std::string backupFolder_;
    UniqueFd targetDir_;
    bool backupBeneathTarget_ = false; // backupSub_ below the target folder, links refused
    std::string backupSub_;
    PatchSet set_;
    std::vector<std::string> subPaths_;
    bool mismatch_ = false;
    bool beyond_ = false;
    std::uint64_t alreadyPatched_ = 0;
};

PatchOutcome Run::read()
{
    PatchParser parser;
    parser.begin();
    Progress progress(host_, "パッチファイル実行 - パッチファイル読み込み中(%d%%終了)");
    const std::string& field = request_.patchPath;
    const std::string readFailed = field + "\r\nパッチファイルの読み込みに失敗しました。";
    // total 0: not known (a pipe), so no percentage is shown.
    auto fed = [&](PatchError e, std::uint64_t done, std::uint64_t total) {
        if (e != PatchError::None) {
            return fail(patchErrorMessage(e, field));
        }
        if (total != 0)
            progress.show(std::min(done, total), total);
        return keepGoing() ? PatchOutcome::Completed : PatchOutcome::Cancelled;
    };
    static const std::uint8_t kEnd = 0; // the NUL that ends a direct-input text

    std::unique_ptr<PatchTextSource> source;
    if (request_.directInput) {
        source = std::make_unique<DirectTextSource>(*request_.directInput);
    } else if (request_.directInputFd >= 0) {
        // A format error ends reading at once, before the rest arrives.
        source = std::make_unique<StreamSource>(request_.directInputFd, [this] { return keepGoing(); });
    } else {
        UniqueFd fd = files::openRegularFile(field, O_RDONLY);
        if (!fd.valid())
            return fail(field + "\r\nパッチファイルが開けません。");
        auto size = fileSize(fd.get());
        if (!size)
            return fail(field + "\r\nパッチファイルのサイズが取得できません。");
        if (*size == 0)
            return fail(field + "\r\nパッチファイルのサイズが0です。");
        source = std::make_unique<FileSource>(std::move(fd), *size);
    }
    std::uint64_t done = 0;
    for (;;) {
        PatchBlock block;
        const BlockRead got = source->next(block);
        if (got == BlockRead::Cancelled)
            return PatchOutcome::Cancelled;
        if (got == BlockRead::Failed)
            return fail(readFailed);
        // Once the parser has met an error it ignores what follows and
        // answers that error again, so the NUL's answer covers the text's.
        PatchError e = parser.feed(block.data, block.size);
        if (block.endsWithNul)
            e = parser.feed(&kEnd, 1);
        done += block.size + (block.endsWithNul ? 1 : 0);
        PatchOutcome o = fed(e, done, source->total());
        if (o != PatchOutcome::Completed)
            return o;
        if (block.last)
            break;
    }
    if (PatchError e = parser.end(); e != PatchError::None)
        return fail(patchErrorMessage(e, field));
    set_ = std::move(parser.result());

    // Names come from outside: none may lead out of the target folder (or the
    // backup folder), checked for all before any file is touched.
    for (const PatchTarget& t : set_.targets) {
        const std::string sub = targetNameAsPath(t.name);
        std::optional<std::string> beneath = beneathSubPath(sub);
        if (!beneath)
            return fail(targetFolder_ + sub + kCannotOpen);
        subPaths_.push_back(std::move(*beneath));
    }
    return PatchOutcome::Completed;
}

PatchOutcome Run::compare()
{
    Progress progress(host_, "パッチファイル実行 - 書き換え対象ファイルと比較中(%d%%終了)");
    const std::uint64_t all = set_.entries.size();
    std::uint64_t compared = 0;
    for (std::size_t t = 0; t < set_.targets.size(); ++t) {
        const std::string path = targetFolder_ + subPaths_[t];
        UniqueFd fd = openTarget(t, O_RDONLY);
        if (!fd.valid())
            return fail(path + kCannotOpen);
        auto size = fileSize(fd.get());
        if (!size)
            return fail("書き換え対象ファイルのサイズが取得できません。");
        TargetWindow window(fd.get(), *size);
        // The findings do not depend on the order, so the file is read front to back.
        const auto order = entriesByAddress(set_.entries, set_.targets[t]);
        if (!order)
            return fail(patchErrorMessage(PatchError::NoMemory, request_.patchPath));
        for (const std::uint32_t index : *order) {
            const PatchEntry& e = set_.entries[index];
            if (e.address >= *size) {
                beyond_ = true;
            } else {
                std::uint8_t b = 0;
                if (!window.readByte(e.address, b))
                    return fail(path + "\r\n書き換え対象ファイルの読み込みに失敗しました。");
                if (b != e.before)
                    mismatch_ = true;
                if (b == e.after)
                    ++alreadyPatched_;
            }
            progress.show(++compared, all);
            if (!keepGoing())
                return PatchOutcome::Cancelled;
        }
    }
    return PatchOutcome::Completed;
}

// Everything a write could trip over is refused here, before the first backup
// copy or target write: a target that is read-only (for root as well), and a
// backup copy that would land on a link, on a read-only copy, or on one of the
// patch's own targets.
bool Run::checkBeforeWriting()
{
    std::set<std::pair<dev_t, ino_t>> targetIds;
    std::set<std::string> targetPaths;
    for (std::size_t t = 0; t < set_.targets.size(); ++t) {
        const std::string path = targetFolder_ + subPaths_[t];
        UniqueFd fd = openTarget(t, O_RDONLY);
        struct stat st {};
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || isReadOnlyMode(st.st_mode))
            return error(path + kCannotOpen);
        targetIds.emplace(st.st_dev, st.st_ino);
        targetPaths.insert(samePathKey(path));
    }
    if (!request_.backup)
        return true;
    UniqueFd folder;
    if (!findBackupFolder(folder))
        return false;
    for (std::size_t t = 0; t < set_.targets.size(); ++t) {
        const std::string from = targetFolder_ + subPaths_[t];
        const std::string to = backupFolder_ + subPaths_[t];
        if (targetPaths.count(samePathKey(to)))
            return error(kFoldersOverlap);
        if (!folder.valid())
            continue; // the folder is still to be made: no copy there yet
        const BeneathLook look = lookBeneath(folder.get(), subPaths_[t]);
        switch (look.kind) {
        case BeneathLook::Missing: break;
        case BeneathLook::Link: return error(to + kCannotOpen);
        case BeneathLook::File:
            if (targetIds.count({look.status.st_dev, look.status.st_ino}))
                return error(kFoldersOverlap);
            if (isReadOnlyMode(look.status.st_mode))
                return error(from + kCannotBackUp);
            break;
        case BeneathLook::Folder:
        case BeneathLook::Other: return error(from + kCannotBackUp);
        }
    }
    return true;
}

// Opens the backup folder when it exists already; false (after the message)
// when the default one is, or passes through, a link.
bool Run::findBackupFolder(UniqueFd& folder)
{
    if (backupBeneathTarget_) {
        const BeneathLook look = lookBeneath(targetDir_.get(), backupSub_);
        if (look.kind == BeneathLook::Link)
            return error(backupFolder_.substr(0, backupFolder_.size() - 1) + kCannotOpen);
        if (look.kind == BeneathLook::Folder)
            folder = openBeneath(targetDir_.get(), backupSub_, O_PATH | O_DIRECTORY);
        return true;
    }
    // An empty or "\" field names no folder; making it fails later.
    if (backupFolder_.size() > 1 || request_.backupFolder.starts_with('/'))
        folder = openFolder(backupFolder_);
    return true;
}

// Every copy is whole and synced under its name, and so are the folders
// that lead to it, before the first byte of any target is written.
PatchOutcome Run::backUp()
{
    // The folder without its final "/"; the root itself only has to be listable.
    // An empty or "\" field names no folder, so it is not taken for the root.
    const std::string folder = backupFolder_.substr(0, backupFolder_.size() - 1);
    const bool root = folder.empty() && request_.backupFolder.starts_with('/');
    UniqueFd dir;
    if (root) {
        DIR* d = ::opendir("/");
        if (d) {
            ::closedir(d);
            dir = openFolder("/");
        }
    } else if (backupBeneathTarget_) {
        dir = makeFoldersBeneath(targetDir_.get(), backupSub_);
    } else if (files::ensureFolderPath(folder)) {
        dir = openFolder(folder);
    }
    if (!dir.valid()) {
        error((root ? std::string("/") : folder) + "\r\nバックアップディレクトリを作成できません。");
        return PatchOutcome::Failed;
    }
    // Each copy's folder, synced once all copies are in; kept by name, so
    // that a patch of many targets holds no descriptor per target.
    std::map<std::string, std::size_t> folders;
    const std::function<bool()> goOn = [this] { return keepGoing(); };
    for (std::size_t t = 0; t < set_.targets.size(); ++t) {
        const std::string& sub = subPaths_[t];
        // A name with folders is copied into the same folders of the backup.
        const UniqueFd into = makeFoldersBeneath(dir.get(), folderOfPath(sub));
        const CopyResult copied =
            into.valid() ? copyForBackup(targetDir_.get(), sub, into.get(), std::string(lastName(sub)), goOn)
                         : CopyResult::Failed;
        if (copied == CopyResult::Stopped)
            return PatchOutcome::Cancelled;
        if (copied == CopyResult::Failed) {
            error(targetFolder_ + sub + kCannotBackUp);
            return PatchOutcome::Failed;
        }
        folders.emplace(folderOfPath(sub), t);
    }
    std::set<std::pair<dev_t, ino_t>> synced;
    for (const auto& [sub, t] : folders) {
        const UniqueFd into = makeFoldersBeneath(dir.get(), sub);
        if (!into.valid() || !syncFolderAndAbove(into.get(), synced)) {
            error(targetFolder_ + subPaths_[t] + kCannotBackUp);
            return PatchOutcome::Failed;
        }
    }
    return PatchOutcome::Completed;
}

PatchOutcome Run::write()
{
    Progress progress(host_, "パッチファイル実行 - 書き換え中(%d%%終了)");
    const std::uint64_t all = set_.entries.size();
    std::uint64_t written = 0;
    for (std::size_t t = 0; t < set_.targets.size(); ++t) {
        const std::string path = targetFolder_ + subPaths_[t];
        const std::string writeFailed = path + "\r\n書き換え対象ファイルへの書き込みに失敗しました。";
        report_.targets.push_back({path, 0, set_.targets[t].count, 0});
        TargetWritten& done = report_.targets.back();
        UniqueFd fd = openTarget(t, O_RDWR);
        struct stat st {};
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || isReadOnlyMode(st.st_mode))
            return fail(path + "\r\n書き換え対象ファイルが開けません");
        const timespec lastWrite = st.st_mtim;
        TargetWindow window(fd.get(), std::uint64_t(st.st_size));
        // Front to back; entries for one address in patch order, so the
        // bytes end as the patch order leaves them.
        const auto order = entriesByAddress(set_.entries, set_.targets[t]);
        if (!order)
            return fail(patchErrorMessage(PatchError::NoMemory, request_.patchPath));
        for (const std::uint32_t index : *order) {
            // A stop is looked for before each write, so that one asked for
            // during the backups leaves every target untouched.
            if (!keepGoing()) {
                // What was written so far stays written.
                if (!window.flush())
                    return fail(writeFailed);
                return PatchOutcome::Cancelled;
            }
            const PatchEntry& e = set_.entries[index];
            if (!window.writeByte(e.address, e.after))
                return fail(writeFailed);
            ++done.written;
            done.lastAddress = e.address;
            progress.show(++written, all);
        }
        if (!window.flush())
            return fail(writeFailed);
        if (request_.keepTimeStamp) {
            const timespec times[2] = {{0, UTIME_OMIT}, lastWrite};
            if (::futimens(fd.get(), times) != 0)
                return fail(writeFailed);
        }
        if (!fd.close())
            return fail(writeFailed);
    }
    return PatchOutcome::Completed;
}

PatchOutcome Run::go()
{
    targetFolder_ = patchFolderForm(request_.targetFolder);
    backupFolder_ = patchFolderForm(request_.backupFolder);
    if (request_.backup && SamePath(targetFolder_, backupFolder_)) {
        return fail(kFoldersOverlap);
    }
    // The folders the user named may be links; nothing below them may.
    targetDir_ = openFolder(targetFolder_);
    if (!request_.backupFolderNamed && backupFolder_.size() > targetFolder_.size() &&
        backupFolder_.starts_with(targetFolder_)) {
        const std::string inside =
            backupFolder_.substr(targetFolder_.size(), backupFolder_.size() - targetFolder_.size() - 1);
        if (std::optional<std::string> sub = beneathSubPath(inside)) {
            backupBeneathTarget_ = true;
            backupSub_ = std::move(*sub);
        }
    }
    host_.busy = true;

    PatchOutcome o = read();
    if (o != PatchOutcome::Completed)
        return o;
    o = compare();
    if (o != PatchOutcome::Completed)
        return o;

    if (alreadyPatched_ == set_.entries.size()) {
        host_.messageBox("書き換え対象ファイルが既にパッチ済みです。", MbOk | MbIconInformation);
        return PatchOutcome::AlreadyPatched;
    }
    std::string findings;
    if (mismatch_)
        findings += "・パッチの書き換え前のデータと、書き換え対象ファイルのデータが一致しない箇所があります\r\n";
    if (beyond_)
        findings += "・パッチの書き換えるアドレスが、書き換え対象ファイルのサイズを超えている箇所があります\r\n";

    if (request_.mode == ApplyMode::Verify) {
        if (!findings.empty()) {
            host_.messageBox(findings, MbOk | MbIconWarning);
            return PatchOutcome::Mismatch;
        }
        host_.messageBox("パッチの書き換え前のデータは、全て一致しました。\r\nこのパッチファイルは有効です。",
                         MbOk | MbIconInformation);
        return PatchOutcome::Valid;
    }
    if (!checkBeforeWriting())
        return PatchOutcome::Failed;
    if (!findings.empty() &&
        host_.messageBox(findings + "\r\nこのまま処理を続行する場合は、構わず書き換えます。\r\n続けますか？",
                         MbYesNo | MbIconWarning | MbDefButton2) != Answer::Yes)
        return PatchOutcome::Declined;

    if (request_.backup) {
        o = backUp();
        if (o != PatchOutcome::Completed)
            return o;
    }
    o = write();
    if (o != PatchOutcome::Completed)
        return o;
    const std::string done = "パッチの実行 - ファイルの書き換えが完了しました。";
    const bool direct = request_.directInput || request_.directInputFd >= 0;
    host_.messageBox(direct ? done : request_.patchPath + "\r\n" + done, MbOk | MbIconInformation);
    return PatchOutcome::Completed;
}

} // namespace

std::string stoppedTargetsText(const ApplyReport& report)
{
    std::string lines;
    for (const TargetWritten& t : report.targets) {
        if (t.written == 0)
            continue;
        char counts[96];
        if (t.written == t.count)
            std::snprintf(counts, sizeof counts, ": 全%u個のパッチ", unsigned(t.count));
        else
            std::snprintf(counts, sizeof counts, ": %u個中%u個のパッチ(アドレス %08X まで)", unsigned(t.count),
                          unsigned(t.written), unsigned(t.lastAddress));
        lines += "・" + t.path + counts + "\r\n";
    }
    if (lines.empty())
        return "書き換え対象ファイルは変更されていません。";
    return "次の書き換え対象ファイルが書き換えられています:\r\n" + lines +
           "これ以外の書き換え対象ファイルは変更されていません。";
}

std::string patchFolderForm(std::string folder)
{
    if (!folder.empty() && folder.back() == '\\')
        folder.back() = '/';
    else if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return folder;
}

PatchOutcome applyPatch(PatchHost& host, const ApplyRequest& request, ApplyReport* report)
{
    ApplyReport ignored;
    ApplyReport& into = report ? *report : ignored;
    into = ApplyReport();
    PatchOutcome outcome;
    {
        Run run(host, request, into);
        outcome = run.go();
    } // the tables and any file still open go here
    host.setTitle("パッチファイル実行");
    host.busy = false;
    return outcome;
}

} // namespace kx
