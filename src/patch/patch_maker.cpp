#include "patch/patch_maker.h"

#include "patch/beneath.h"
#include "patch/patch_files.h"
#include "core/hex_text.h"
#include "patch/patch_format.h"
#include "patch/same_path.h"
#include "platform/files.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {
namespace {

constexpr std::size_t kBlock = 2048;
constexpr std::uint32_t kPreviewLines = 1500;
// Files are read underneath in chunks of many blocks: the blocks are what the
// user sees (one event, one write, one progress step each), the chunks keep
// the system calls few.
constexpr std::size_t kChunk = kBlock * 32;
// The lines of many blocks are gathered and written together; a block's
// lines never straddle two writes, so the file always ends on a whole block.
constexpr std::size_t kBlockText = kBlock * kMaxPatchLineLength;
constexpr std::size_t kGather = 1 << 20;

const char kDuplicate[] = "ファイル名が重複しています。\r\n変更してください。";
const char kReadFailed[] = "ファイルの読み取りに失敗しました";
const char kWriteFailed[] = "ファイルの書き込みに失敗しました";

// Serves a file's bytes block by block from large reads.
class ChunkReader {
public:
    ChunkReader(int fd, std::uint64_t size) : fd_(fd), remaining_(size) {}

    // The next `n` bytes (n <= kBlock), or nullptr when reading fails.
    const std::uint8_t* next(std::size_t n)
    {
        if (end_ - pos_ < n) {
            if (!buffer_)
                buffer_.reset(new (std::nothrow) std::uint8_t[kChunk + kBlock]);
            if (!buffer_)
                return nullptr;
            std::size_t kept = end_ - pos_;
            std::memmove(buffer_.get(), buffer_.get() + pos_, kept);
            pos_ = 0;
            end_ = kept;
            std::size_t want = std::size_t(std::min<std::uint64_t>(remaining_, kChunk));
            if (kept + want < n || !files::readFully(fd_, buffer_.get() + end_, want))
                return nullptr;
            end_ += want;
            remaining_ -= want;
        }
        const std::uint8_t* p = buffer_.get() + pos_;
        pos_ += n;
        return p;
    }

private:
    int fd_;
    std::uint64_t remaining_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

// The text after the last separator, or the whole path without one.
std::string namePart(const std::string& path)
{
    std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Opens a before or after file, reporting a failure itself.
bool openInput(PatchHost& host, const std::string& path, UniqueFd& fd, std::uint32_t& size, timespec* modified)
{
    fd = openExistingFile(path, O_RDONLY);
    if (!fd.valid()) {
        host.messageBox(path + "\r\nこのファイルは存在しません。", MbOk | MbIconError);
        return false;
    }
    auto s = fileSize(fd.get());
    // Sizes are 32-bit counts and 0xFFFFFFFF means a failed query.
    if (!s || *s >= 0xFFFFFFFFu) {
        host.messageBox(path + "\r\nこのファイルのサイズが取得できません。", MbOk | MbIconError);
        return false;
    }
    size = std::uint32_t(*s);
    if (modified) {
        struct stat st {};
        if (::fstat(fd.get(), &st) == 0)
            *modified = st.st_mtim;
    }
    return true;
}

bool sameFile(const std::string& path, int fd)
{
    struct stat a {}, b {};
    return fd >= 0 && ::stat(path.c_str(), &a) == 0 && ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Opens the patch file for writing, emptied. An existing read-only file
// (no write bit for anyone, which holds for root as well) is refused, as is
// anything but a regular file; a FIFO cannot hang the open. Nothing is
// truncated before those checks.
UniqueFd createPatchFile(const std::string& path)
{
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && S_ISREG(before.st_mode) && isReadOnlyMode(before.st_mode))
        return UniqueFd();
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0 || ::ftruncate(fd.get(), 0) != 0)
        return UniqueFd();
    return fd;
}

// Writes the lines of one block. Within a block of 2,048 bytes at a
// multiple of 2,048 only the last three address digits change, so each line
// starts as a copy of a template and gets three digits and two bytes.
class BlockLines {
public:
    explicit BlockLines(std::uint32_t offset) : offset_(offset)
    {
        FormatPatchLine(template_, offset, 0, 0);
    }
    char* add(char* p, std::uint32_t at, std::uint8_t before, std::uint8_t after)
    {
        const std::uint32_t address = offset_ + at;
        if (address >= 0xF0000000u || (offset_ & (kBlock - 1)) != 0)
            return p + FormatPatchLine(p, address, before, after);
        std::memcpy(p, template_, kPatchLineLength);
        p[5] = kHexDigits[(address >> 8) & 0xF];
        p[6] = kHexDigits[(address >> 4) & 0xF];
        p[7] = kHexDigits[address & 0xF];
        writeHex2(p + 10, before);
        writeHex2(p + 13, after);
        return p + kPatchLineLength;
    }

private:
    std::uint32_t offset_;
    char template_[kMaxPatchLineLength];
};

// Appends a line for every offset of the block whose bytes differ; `common`
// bytes exist in both, the rest of the block lies beyond the before file.
std::size_t diffBlock(char* out, std::uint32_t offset, const std::uint8_t* before, const std::uint8_t* after,
                      std::size_t common, std::size_t length, std::uint32_t& lines)
{
    char* p = out;
    BlockLines line(offset);
    if (common > 0 && std::memcmp(before, after, common) != 0) {
        std::size_t i = 0;
        // Word-wise on little-endian machines, byte-wise elsewhere.
        for (; std::endian::native == std::endian::little && i + 8 <= common; i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, before + i, 8);
            std::memcpy(&y, after + i, 8);
            for (std::uint64_t d = x ^ y; d != 0;) {
                // The lowest set bit belongs to the first differing byte.
                const unsigned byte = unsigned(__builtin_ctzll(d)) >> 3;
                const std::size_t at = i + byte;
                p = line.add(p, std::uint32_t(at), before[at], after[at]);
                ++lines;
                d &= ~(std::uint64_t(0xFF) << (byte * 8));
            }
        }
        for (; i < common; ++i) {
            if (before[i] != after[i]) {
                p = line.add(p, std::uint32_t(i), before[i], after[i]);
                ++lines;
            }
        }
    }
    for (std::size_t i = common; i < length; ++i) {
        p = line.add(p, std::uint32_t(i), 0, after[i]);
        ++lines;
    }
    return std::size_t(p - out);
}

} // namespace

PatchOutcome makePatch(PatchHost& host, const MakeRequest& request)
{
    const bool create = request.mode == MakeMode::Create;
    const AfterContent& after = request.after;
    if ((!after.fromDocument && SamePath(after.path, request.beforePath)) ||
        (!after.fromDocument && create && SamePath(after.path, request.patchPath)) ||
        (create && SamePath(request.beforePath, request.patchPath))) {
        host.messageBox(kDuplicate, MbOk | MbIconWarning);
        return PatchOutcome::Failed;
    }

    UniqueFd beforeFd, afterFd;
    std::uint32_t beforeSize = 0, afterSize = 0;
    timespec modified {};
    if (!openInput(host, request.beforePath, beforeFd, beforeSize, &modified))
        return PatchOutcome::Failed;
    if (after.fromDocument) {
        afterSize = after.length;
    } else if (!openInput(host, after.path, afterFd, afterSize, nullptr)) {
        return PatchOutcome::Failed;
    }

    if (afterSize < beforeSize) {
        host.messageBox("パッチ後のファイルサイズがパッチ前のファイルサイズより小さいので\r\nパッチファイルを作成できません。",
                        MbOk | MbIconWarning);
        return PatchOutcome::Failed;
    }
    if (afterSize != beforeSize &&
        host.messageBox("パッチ前のファイルサイズとパッチ後のファイルサイズが違いますが、\r\nこのまま続けますか？",
                        MbOkCancel | MbIconQuestion) != Answer::Ok)
        return PatchOutcome::Declined;

    const std::string header = FormatPatchHeader(namePart(request.beforePath), beforeSize, toLocalTime(modified));

    UniqueFd patchFd;
    if (create) {
        // The same file under another spelling would be truncated below.
        if (sameFile(request.patchPath, beforeFd.get()) || sameFile(request.patchPath, afterFd.get())) {
            host.messageBox(kDuplicate, MbOk | MbIconWarning);
            return PatchOutcome::Failed;
        }
        patchFd = createPatchFile(request.patchPath);
        if (!patchFd.valid()) {
            host.messageBox(request.patchPath + "\r\nこのファイルが作成できません。", MbOk | MbIconError);
            return PatchOutcome::Failed;
        }
        if (!files::writeFully(patchFd.get(), reinterpret_cast<const std::uint8_t*>(header.data()), header.size())) {
            host.messageBox(kWriteFailed, MbOk | MbIconError);
            return PatchOutcome::Failed;
        }
    }

    host.enterBusyForm();
    host.replacePreview(header);
    host.busy = true;
    bool preview = true;
    std::uint32_t total = 0;
    int lastPercent = -1;
    std::uint32_t offset = 0;
    PatchOutcome outcome = PatchOutcome::Completed;
    const char* titleFormat = create ? "パッチファイル作成 - 作成中(%d%%終了)" : "パッチファイル作成 - プレビュー中(%d%%終了)";

    ChunkReader beforeReader(beforeFd.get(), beforeSize);
    ChunkReader afterReader(afterFd.get(), afterSize);
    std::unique_ptr<char[]> gathered(new (std::nothrow) char[kGather + kBlockText]);
    std::size_t pending = 0; // bytes of whole blocks gathered but not yet written
    if (!gathered) {
        host.messageBox("メモリを確保できません。", MbOk | MbIconError);
        outcome = PatchOutcome::Failed;
    }
    auto writePending = [&] {
        const bool ok = !create || pending == 0 ||
                        files::writeFully(patchFd.get(), reinterpret_cast<const std::uint8_t*>(gathered.get()), pending);
        pending = 0;
        return ok;
    };
    // Every stop first writes out the whole blocks finished so far.
    auto stopWith = [&](PatchOutcome o) {
        if (!writePending()) {
            host.messageBox(kWriteFailed, MbOk | MbIconError);
            return PatchOutcome::Failed;
        }
        return o;
    };

    while (outcome == PatchOutcome::Completed) {
        const std::uint8_t* beforeBytes = nullptr;
        std::size_t common = 0;
        if (offset < beforeSize) {
            common = std::min<std::size_t>(beforeSize - offset, kBlock);
            beforeBytes = beforeReader.next(common);
        }
        const std::size_t length = std::min<std::size_t>(afterSize - offset, kBlock);
        const std::uint8_t* afterBytes = after.fromDocument ? after.bytes + offset : afterReader.next(length);
        if ((common > 0 && !beforeBytes) || (length > 0 && !afterBytes)) {
            // The blocks read before stay in the file; the read failure is what is reported.
            writePending();
            host.messageBox(kReadFailed, MbOk | MbIconError);
            outcome = PatchOutcome::Failed;
            break;
        }

        std::uint32_t blockLines = 0;
        char* const blockText = gathered.get() + (create ? pending : 0);
        const std::size_t textLength = diffBlock(blockText, offset, beforeBytes, afterBytes, common, length, blockLines);
        if (create) {
            pending += textLength;
            if (pending > kGather && !writePending()) {
                host.messageBox(kWriteFailed, MbOk | MbIconError);
                outcome = PatchOutcome::Failed;
                break;
            }
        }
        if (preview && blockLines > 0) {
            std::size_t shown = textLength;
            if (std::uint64_t(total) + blockLines >= kPreviewLines) {
                // Lines are 17 bytes, 18 only from 0xF0000000 on: count line ends.
                std::uint32_t keep = kPreviewLines - total;
                shown = 0;
                for (std::uint32_t k = 0; k < keep; ++k)
                    shown = std::size_t(static_cast<const char*>(std::memchr(blockText + shown, '\n',
                                                                             textLength - shown)) - blockText) + 1;
                preview = false;
            }
            if (shown > 0)
                host.appendPreview(std::string_view(blockText, shown));
        }
        total += blockLines;
        offset += std::uint32_t(length);

        const int percent = afterSize == 0 ? 0 : int(std::uint64_t(offset) * 100 / afterSize);
        if (percent != lastPercent) {
            char title[128];
            std::snprintf(title, sizeof title, titleFormat, percent);
            host.setTitle(title);
            lastPercent = percent;
        }
        if (host.pumpOneMessage()) {
            host.repostQuit();
            outcome = stopWith(PatchOutcome::Cancelled);
            break;
        }
        if (!host.busy) {
            outcome = stopWith(PatchOutcome::Cancelled);
            break;
        }
        if (offset >= afterSize) {
            outcome = stopWith(PatchOutcome::Completed);
            break;
        }
    }

    beforeFd.reset();
    afterFd.reset();
    if (outcome == PatchOutcome::Completed && create && !patchFd.close()) {
        host.messageBox(kWriteFailed, MbOk | MbIconError);
        outcome = PatchOutcome::Failed;
    }
    patchFd.reset();
    if (outcome == PatchOutcome::Completed) {
        char text[64];
        if (create) {
            std::snprintf(text, sizeof text, "\r\nパッチ数: %u", unsigned(total));
            host.messageBox("パッチファイル作成が完了しました。\r\n\r\n" + request.patchPath + text,
                            MbOk | MbIconInformation | kMbSetForeground);
        } else {
            std::snprintf(text, sizeof text, "%u", unsigned(total));
            host.messageBox(std::string("プレビューが完了しました。\r\n(プレビューウィンドウに表示されるパッチは1500個までです。)\r\n\r\nパッチ数: ") +
                                text,
                            MbOk | MbIconInformation | kMbSetForeground);
        }
    }
    host.busy = false;
    host.leaveBusyForm();
    host.setTitle("パッチファイル作成");
    return outcome;
}

} // namespace kx
