#include "patch/patch_applier.h"

#include "patch/entry_order.h"
#include "patch/patch_files.h"
#include "patch/patch_parser.h"
#include "patch/same_path.h"
#include "patch/target_name.h"
#include "platform/files.h"

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kx {
namespace {

constexpr std::size_t kPatchBlock = 2048;

// Shows the title of a phase when its whole percentage changes.
class Progress {
public:
    Progress(PatchHost& host, const char* format) : host_(host), format_(format) {}
    void show(std::uint64_t done, std::uint64_t total)
    {
        const int percent = total == 0 ? 0 : int(done * 100 / total);
        if (percent == last_)
            return;
        last_ = percent;
        char title[160];
        std::snprintf(title, sizeof title, format_, percent);
        host_.setTitle(title);
    }

private:
    PatchHost& host_;
    const char* format_;
    int last_ = -1;
};

class Run {
public:
    Run(PatchHost& host, const ApplyRequest& request) : host_(host), request_(request) {}
    PatchOutcome go();

private:
    bool error(const std::string& text)
    {
        host_.messageBox(text, MbOk | MbIconError);
        return false;
    }
    // Hands over one message; false when the run must stop.
    bool keepGoing()
    {
        if (host_.pumpOneMessage()) {
            host_.repostQuit();
            return false;
        }
        return host_.busy;
    }
    PatchOutcome read();
    PatchOutcome compare();
    bool backUp();
    PatchOutcome write();

    PatchHost& host_;
    const ApplyRequest& request_;
    std::string targetFolder_;
    std::string backupFolder_;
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
    auto fed = [&](PatchError e, std::uint64_t done, std::uint64_t total) {
        if (e != PatchError::None) {
            error(patchErrorMessage(e, field));
            return PatchOutcome::Failed;
        }
        progress.show(done, total);
        return keepGoing() ? PatchOutcome::Completed : PatchOutcome::Cancelled;
    };

    if (request_.directInput) {
        // The whole text at once, however long, with the NUL that ends it.
        std::string text(*request_.directInput);
        text.push_back('\0');
        PatchOutcome o = fed(parser.feed(text), text.size(), text.size());
        if (o != PatchOutcome::Completed)
            return o;
    } else {
        UniqueFd fd = openExistingFile(field, O_RDONLY);
        if (!fd.valid())
            return error(field + "\r\nパッチファイルが開けません。"), PatchOutcome::Failed;
        auto size = fileSize(fd.get());
        if (!size)
            return error(field + "\r\nパッチファイルのサイズが取得できません。"), PatchOutcome::Failed;
        if (*size == 0)
            return error(field + "\r\nパッチファイルのサイズが0です。"), PatchOutcome::Failed;
        std::uint8_t block[kPatchBlock];
        for (std::uint64_t done = 0; done < *size;) {
            const std::size_t n = std::size_t(std::min<std::uint64_t>(*size - done, kPatchBlock));
            if (!files::readFully(fd.get(), block, n))
                return error(field + "\r\nパッチファイルの読み込みに失敗しました。"), PatchOutcome::Failed;
            done += n;
            PatchOutcome o = fed(parser.feed(block, n), done, *size);
            if (o != PatchOutcome::Completed)
                return o;
        }
    }
    if (PatchError e = parser.end(); e != PatchError::None)
        return error(patchErrorMessage(e, field)), PatchOutcome::Failed;
    set_ = std::move(parser.result());

    // Names come from outside: none may lead out of the target folder (or the
    // backup folder), checked for all before any file is touched.
    for (const PatchTarget& t : set_.targets) {
        std::string sub = targetNameAsPath(t.name);
        if (!isSafeSubPath(sub))
            return error(targetFolder_ + sub + "\r\n書き換え対象ファイルが開けません。"), PatchOutcome::Failed;
        subPaths_.push_back(std::move(sub));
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
        UniqueFd fd = openExistingFile(path, O_RDONLY);
        if (!fd.valid())
            return error(path + "\r\n書き換え対象ファイルが開けません。"), PatchOutcome::Failed;
        auto size = fileSize(fd.get());
        if (!size)
            return error("書き換え対象ファイルのサイズが取得できません。"), PatchOutcome::Failed;
        TargetWindow window(fd.get(), *size);
        // The findings do not depend on the order, so the file is read front to back.
        const auto order = entriesByAddress(set_.entries, set_.targets[t]);
        if (!order)
            return error(patchErrorMessage(PatchError::NoMemory, request_.patchPath)), PatchOutcome::Failed;
        for (const std::uint32_t index : *order) {
            const PatchEntry& e = set_.entries[index];
            if (e.address >= *size) {
                beyond_ = true;
            } else {
                std::uint8_t b = 0;
                if (!window.readByte(e.address, b))
                    return error(path + "\r\n書き換え対象ファイルの読み込みに失敗しました。"), PatchOutcome::Failed;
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

bool Run::backUp()
{
    // The folder without its final "/"; the root itself only has to be listable.
    // An empty or "\" field names no folder, so it is not taken for the root.
    const std::string folder = backupFolder_.substr(0, backupFolder_.size() - 1);
    const bool root = folder.empty() && request_.backupFolder.starts_with('/');
    bool made;
    if (root) {
        DIR* d = ::opendir("/");
        made = d != nullptr;
        if (d)
            ::closedir(d);
    } else {
        made = EnsureFolderPath(folder);
    }
    if (!made)
        return error((root ? std::string("/") : folder) + "\r\nバックアップディレクトリを作成できません。");
    for (std::size_t t = 0; t < set_.targets.size(); ++t) {
        const std::string from = targetFolder_ + subPaths_[t];
        const std::string to = backupFolder_ + subPaths_[t];
        // A name with folders is copied into the same folders of the backup.
        const std::size_t slash = subPaths_[t].rfind('/');
        if (slash != std::string::npos && !EnsureFolderPath(backupFolder_ + subPaths_[t].substr(0, slash)))
            return error(from + "\r\nこのファイルのバックアップが取れません。");
        if (!copyForBackup(from, to))
            return error(from + "\r\nこのファイルのバックアップが取れません。");
    }
    return true;
}

PatchOutcome Run::write()
{
    Progress progress(host_, "パッチファイル実行 - 書き換え中(%d%%終了)");
    const std::uint64_t all = set_.entries.size();
    std::uint64_t written = 0;
    for (std::size_t t = 0; t < set_.targets.size(); ++t) {
        const std::string path = targetFolder_ + subPaths_[t];
        const std::string writeFailed = path + "\r\n書き換え対象ファイルへの書き込みに失敗しました。";
        UniqueFd fd = openExistingFile(path, O_RDWR);
        struct stat st {};
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0)
            return error(path + "\r\n書き換え対象ファイルが開けません"), PatchOutcome::Failed;
        const timespec lastWrite = st.st_mtim;
        TargetWindow window(fd.get(), std::uint64_t(st.st_size));
        // Front to back; entries for one address in patch order, so the
        // bytes end as the patch order leaves them.
        const auto order = entriesByAddress(set_.entries, set_.targets[t]);
        if (!order)
            return error(patchErrorMessage(PatchError::NoMemory, request_.patchPath)), PatchOutcome::Failed;
        for (const std::uint32_t index : *order) {
            const PatchEntry& e = set_.entries[index];
            if (!window.writeByte(e.address, e.after))
                return error(writeFailed), PatchOutcome::Failed;
            progress.show(++written, all);
            if (!keepGoing()) {
                // What was written so far stays written.
                if (!window.flush())
                    return error(writeFailed), PatchOutcome::Failed;
                return PatchOutcome::Cancelled;
            }
        }
        if (!window.flush())
            return error(writeFailed), PatchOutcome::Failed;
        if (request_.keepTimeStamp) {
            const timespec times[2] = {{0, UTIME_OMIT}, lastWrite};
            if (::futimens(fd.get(), times) != 0)
                return error(writeFailed), PatchOutcome::Failed;
        }
        if (!fd.close())
            return error(writeFailed), PatchOutcome::Failed;
    }
    return PatchOutcome::Completed;
}

PatchOutcome Run::go()
{
    targetFolder_ = patchFolderForm(request_.targetFolder);
    backupFolder_ = patchFolderForm(request_.backupFolder);
    if (request_.backup && SamePath(targetFolder_, backupFolder_)) {
        error("書き換え対象ファイルのディレクトリとバックアップを取るディレクトリが重複しています。\r\n変更してください。");
        return PatchOutcome::Failed;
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
    if (!findings.empty() &&
        host_.messageBox(findings + "\r\nこのまま処理を続行する場合は、構わず書き換えます。\r\n続けますか？",
                         MbYesNo | MbIconWarning | MbDefButton2) != Answer::Yes)
        return PatchOutcome::Declined;

    if (request_.backup && !backUp())
        return PatchOutcome::Failed;
    o = write();
    if (o != PatchOutcome::Completed)
        return o;
    const std::string done = "パッチの実行 - ファイルの書き換えが完了しました。";
    host_.messageBox(request_.directInput ? done : request_.patchPath + "\r\n" + done, MbOk | MbIconInformation);
    return PatchOutcome::Completed;
}

} // namespace

std::string patchFolderForm(std::string folder)
{
    if (!folder.empty() && folder.back() == '\\')
        folder.back() = '/';
    else if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return folder;
}

PatchOutcome applyPatch(PatchHost& host, const ApplyRequest& request)
{
    PatchOutcome outcome;
    {
        Run run(host, request);
        outcome = run.go();
    } // the tables and any file still open go here
    host.setTitle("パッチファイル実行");
    host.busy = false;
    return outcome;
}

} // namespace kx
