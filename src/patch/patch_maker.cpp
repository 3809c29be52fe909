#include "patch/patch_maker.h"

#include "core/hex_text.h"
#include "patch/beneath.h"
#include "patch/patch_files.h"
#include "patch/patch_format.h"
#include "patch/patch_progress.h"
#include "patch/same_path.h"
#include "platform/files.h"
#include "platform/path_parts.h"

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
const char kNameNotCarried[] =
    "\r\nこのファイル名はパッチファイルに書けません(改行などの制御文字か、先頭の空白を含んでいます)。"
    "\r\nファイル名を変更してください。";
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

// Opens a before or after file, reporting a failure itself.
bool openInput(PatchHost& host, const std::string& path, UniqueFd& fd, std::uint32_t& size, timespec* modified)
{
    fd = files::openRegularFile(path, O_RDONLY);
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
    struct stat a {
    }, b{};
    return fd >= 0 && ::stat(path.c_str(), &a) == 0 && ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Opens the patch file for writing, emptied. An existing read-only file
// (no write bit for anyone, which holds for root as well) is refused, as is
// anything but a regular file, and a link another user planted in a folder
// open to all; a FIFO cannot hang the open. Nothing is truncated before
// those checks.
UniqueFd createPatchFile(const std::string& path)
{
    if (files::followsForeignLink(path))
        return UniqueFd();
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
// Blocks from 0xF0000000 on (lines one byte longer) are formatted in full.
class BlockLines {
public:
    explicit BlockLines(std::uint32_t offset)
        : offset_(offset), templated_(offset < 0xF0000000u && (offset & (kBlock - 1)) == 0)
    {
        formatPatchLine(template_, offset, 0, 0);
    }
    char* add(char* p, std::uint32_t at, std::uint8_t before, std::uint8_t after)
    {
        const std::uint32_t address = offset_ + at;
        if (!templated_)
            return p + formatPatchLine(p, address, before, after);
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
    bool templated_; // the whole block shares the template's first five digits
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

// One run of the creation engine, step by step.
class Maker {
public:
    Maker(PatchHost& host, const MakeRequest& request)
        : host_(host), request_(request), create_(request.mode == MakeMode::Create)
    {
    }
    PatchOutcome go();
    std::uint32_t entries() const { return total_; }

private:
    // Shows the message and ends the run as failed.
    PatchOutcome fail(const std::string& text, unsigned icon)
    {
        host_.messageBox(text, MbOk | icon);
        return PatchOutcome::Failed;
    }
    bool namesDistinct() const;
    PatchOutcome openInputs();
    PatchOutcome checkSizes();
    PatchOutcome startPatchFile(const std::string& header);
    PatchOutcome runBlocks();
    bool nextBlock(std::size_t& common, const std::uint8_t*& before, std::size_t& length, const std::uint8_t*& after);
    void showPreview(const char* text, std::size_t length, std::uint32_t lines);
    bool writePending();
    PatchOutcome stopWith(PatchOutcome o);
    PatchOutcome closeFiles(PatchOutcome o);
    void reportDone() const;

    PatchHost& host_;
    const MakeRequest& request_;
    const bool create_;
    UniqueFd beforeFd_, afterFd_, patchFd_;
    std::uint32_t beforeSize_ = 0, afterSize_ = 0;
    timespec modified_{};
    std::unique_ptr<ChunkReader> beforeReader_, afterReader_;
    std::unique_ptr<char[]> gathered_;
    std::size_t pending_ = 0; // bytes of whole blocks gathered but not yet written
    bool preview_ = true;     // the preview still takes lines
    std::uint32_t total_ = 0;
    std::uint32_t offset_ = 0;
};

// No two of the names may be one file.
bool Maker::namesDistinct() const
{
    const AfterContent& after = request_.after;
    return !((!after.fromDocument && SamePath(after.path, request_.beforePath)) ||
             (!after.fromDocument && create_ && SamePath(after.path, request_.patchPath)) ||
             (create_ && SamePath(request_.beforePath, request_.patchPath)));
}

PatchOutcome Maker::openInputs()
{
    if (!openInput(host_, request_.beforePath, beforeFd_, beforeSize_, &modified_))
        return PatchOutcome::Failed;
    if (request_.after.fromDocument)
        afterSize_ = request_.after.length;
    else if (!openInput(host_, request_.after.path, afterFd_, afterSize_, nullptr))
        return PatchOutcome::Failed;
    return PatchOutcome::Completed;
}

PatchOutcome Maker::checkSizes()
{
    if (afterSize_ < beforeSize_)
        return fail(
            "パッチ後のファイルサイズがパッチ前のファイルサイズより小さいので\r\nパッチファイルを作成できません。",
            MbIconWarning);
    if (afterSize_ != beforeSize_ &&
        host_.messageBox("パッチ前のファイルサイズとパッチ後のファイルサイズが違いますが、\r\nこのまま続けますか？",
                         MbOkCancel | MbIconQuestion) != Answer::Ok)
        return PatchOutcome::Declined;
    return PatchOutcome::Completed;
}

// Creates the patch file and writes its header (create mode only).
PatchOutcome Maker::startPatchFile(const std::string& header)
{
    if (!create_)
        return PatchOutcome::Completed;
    // The same file under another spelling would be truncated below.
    if (sameFile(request_.patchPath, beforeFd_.get()) || sameFile(request_.patchPath, afterFd_.get()))
        return fail(kDuplicate, MbIconWarning);
    patchFd_ = createPatchFile(request_.patchPath);
    if (!patchFd_.valid())
        return fail(request_.patchPath + "\r\nこのファイルが作成できません。", MbIconError);
    if (!files::writeFully(patchFd_.get(), reinterpret_cast<const std::uint8_t*>(header.data()), header.size()))
        return fail(kWriteFailed, MbIconError);
    return PatchOutcome::Completed;
}

// The next block: `common` bytes that both files have, `length` bytes of
// the after content. False when a read fails.
bool Maker::nextBlock(std::size_t& common, const std::uint8_t*& before, std::size_t& length, const std::uint8_t*& after)
{
    before = nullptr;
    common = 0;
    if (offset_ < beforeSize_) {
        common = std::min<std::size_t>(beforeSize_ - offset_, kBlock);
        before = beforeReader_->next(common);
    }
    length = std::min<std::size_t>(afterSize_ - offset_, kBlock);
    after = request_.after.fromDocument ? request_.after.bytes + offset_ : afterReader_->next(length);
    return (common == 0 || before) && (length == 0 || after);
}

// The preview shows the first lines only.
void Maker::showPreview(const char* text, std::size_t length, std::uint32_t lines)
{
    if (!preview_ || lines == 0)
        return;
    std::size_t shown = length;
    if (std::uint64_t(total_) + lines >= kPreviewLines) {
        // Lines are 17 bytes, 18 only from 0xF0000000 on: count line ends.
        const std::uint32_t keep = kPreviewLines - total_;
        shown = 0;
        for (std::uint32_t k = 0; k < keep; ++k)
            shown = std::size_t(static_cast<const char*>(std::memchr(text + shown, '\n', length - shown)) - text) + 1;
        preview_ = false;
    }
    if (shown > 0)
        host_.appendPreview(std::string_view(text, shown));
}

bool Maker::writePending()
{
    const bool ok = !create_ || pending_ == 0 ||
                    files::writeFully(patchFd_.get(), reinterpret_cast<const std::uint8_t*>(gathered_.get()), pending_);
    pending_ = 0;
    return ok;
}

// Every stop first writes out the whole blocks finished so far.
PatchOutcome Maker::stopWith(PatchOutcome o)
{
    if (!writePending())
        return fail(kWriteFailed, MbIconError);
    return o;
}

// Block by block: the lines of its differences, written, previewed and
// counted, then the progress and one message for the host.
PatchOutcome Maker::runBlocks()
{
    Progress progress(host_, create_ ? "パッチファイル作成 - 作成中(%d%%終了)"
                                     : "パッチファイル作成 - プレビュー中(%d%%終了)");
    beforeReader_ = std::make_unique<ChunkReader>(beforeFd_.get(), beforeSize_);
    afterReader_ = std::make_unique<ChunkReader>(afterFd_.get(), afterSize_);
    gathered_.reset(new (std::nothrow) char[kGather + kBlockText]);
    if (!gathered_)
        return fail("メモリを確保できません。", MbIconError);
    for (;;) {
        std::size_t common = 0, length = 0;
        const std::uint8_t *beforeBytes = nullptr, *afterBytes = nullptr;
        if (!nextBlock(common, beforeBytes, length, afterBytes)) {
            // The blocks read before stay in the file; the read failure is what is reported.
            writePending();
            return fail(kReadFailed, MbIconError);
        }
        std::uint32_t blockLines = 0;
        char* const blockText = gathered_.get() + (create_ ? pending_ : 0);
        const std::size_t textLength =
            diffBlock(blockText, offset_, beforeBytes, afterBytes, common, length, blockLines);
        if (create_) {
            pending_ += textLength;
            if (pending_ > kGather && !writePending())
                return fail(kWriteFailed, MbIconError);
        }
        showPreview(blockText, textLength, blockLines);
        total_ += blockLines;
        offset_ += std::uint32_t(length);
        progress.show(offset_, afterSize_);
        if (!keepGoing(host_))
            return stopWith(PatchOutcome::Cancelled);
        if (offset_ >= afterSize_)
            return stopWith(PatchOutcome::Completed);
    }
}

// The inputs are closed, and the patch file, whose close may be the first
// to report a write failure.
PatchOutcome Maker::closeFiles(PatchOutcome o)
{
    beforeFd_.reset();
    afterFd_.reset();
    if (o == PatchOutcome::Completed && create_ && !patchFd_.close())
        o = fail(kWriteFailed, MbIconError);
    patchFd_.reset();
    return o;
}

void Maker::reportDone() const
{
    char text[64];
    if (create_) {
        std::snprintf(text, sizeof text, "\r\nパッチ数: %u", unsigned(total_));
        host_.messageBox("パッチファイル作成が完了しました。\r\n\r\n" + request_.patchPath + text,
                         MbOk | MbIconInformation | kMbSetForeground);
    } else {
        std::snprintf(text, sizeof text, "%u", unsigned(total_));
        host_.messageBox(
            std::string(
                "プレビューが完了しました。\r\n(プレビューウィンドウに表示されるパッチは1500個までです。)\r\n\r\nパッチ数: ") +
                text,
            MbOk | MbIconInformation | kMbSetForeground);
    }
}

PatchOutcome Maker::go()
{
    if (!namesDistinct())
        return fail(kDuplicate, MbIconWarning);
    PatchOutcome o = openInputs();
    // The before file's name goes into the FILENAME line; one that would not
    // read back as itself (a line break would even add entries) is refused
    // before any question or file is made.
    const std::string_view targetName = lastName(request_.beforePath, "/\\");
    if (o == PatchOutcome::Completed && !patchCanCarryName(targetName))
        return fail(request_.beforePath + kNameNotCarried, MbIconWarning);
    if (o == PatchOutcome::Completed)
        o = checkSizes();
    if (o != PatchOutcome::Completed)
        return o;
    const std::string header = formatPatchHeader(targetName, beforeSize_, toLocalTime(modified_));
    o = startPatchFile(header);
    if (o != PatchOutcome::Completed)
        return o;

    host_.enterBusyForm();
    host_.replacePreview(header);
    host_.busy = true;
    o = closeFiles(runBlocks());
    if (o == PatchOutcome::Completed)
        reportDone();
    host_.busy = false;
    host_.leaveBusyForm();
    host_.setTitle("パッチファイル作成");
    return o;
}

} // namespace

PatchOutcome makePatch(PatchHost& host, const MakeRequest& request, std::uint32_t* entriesWritten)
{
    Maker maker(host, request);
    const PatchOutcome o = maker.go();
    if (entriesWritten)
        *entriesWritten = maker.entries();
    return o;
}

} // namespace kx
