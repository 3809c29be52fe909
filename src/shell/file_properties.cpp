/*
 * Collects a file's path, size, times and flags, mostly as ready display text.
 * readFileProperties() ends in one of three forms: no path, a path statx() fails on, or a file
 * whose values are filled in one by one. A size or time that was not supplied becomes kUnknownText
 * without spoiling the others.
 */
#include "shell/file_properties.h"

#include "core/paths.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace kx {

std::string formatFileTime(const timespec& time)
{
    if (time.tv_sec == 0 && time.tv_nsec == 0)
        return kUnknownText;
    std::tm local{};
    time_t seconds = time.tv_sec;
    if (!localtime_r(&seconds, &local))
        return kUnknownText;
    char text[64];
    std::snprintf(text, sizeof text, "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string formatFileSize(std::uint64_t size)
{
    char text[48];
    std::snprintf(text, sizeof text, "%llu バイト", static_cast<unsigned long long>(size));
    return text;
}

FileProperties readFileProperties(const std::string& path, std::int32_t length)
{
    FileProperties p;
    if (path.empty()) {
        p.form = FileProperties::Form::Untitled;
        p.pathText = kUntitledPathText;
        // length must not be negative: the conversion would turn -1 into 18446744073709551615.
        p.sizeText = formatFileSize(std::uint64_t(length));
        p.createdText.assign(1, '-');
        p.modifiedText = p.createdText;
        p.accessedText = p.createdText;
        return p;
    }
    p.pathText = path;
    struct statx sx {};
    const unsigned wanted = STATX_BASIC_STATS | STATX_BTIME;
    // Flags 0 follow a symbolic link, so size, times and mode are the target's, while hidden goes
    // by the name in path.
    if (::statx(AT_FDCWD, path.c_str(), 0, wanted, &sx) != 0) {
        p.form = FileProperties::Form::Missing;
        return p;
    }
    p.form = FileProperties::Form::File;
    p.boxesEnabled = true;
    // statx() can succeed without filling every field; stx_mask tells which ones hold a value.
    p.sizeText = (sx.stx_mask & STATX_SIZE) ? formatFileSize(sx.stx_size) : kUnknownText;
    auto toTimespec = [](const statx_timestamp& t) { return timespec{time_t(t.tv_sec), long(t.tv_nsec)}; };
    // Not every file system records when a file was made.
    p.createdText = (sx.stx_mask & STATX_BTIME) ? formatFileTime(toTimespec(sx.stx_btime)) : kUnknownText;
    p.modifiedText = (sx.stx_mask & STATX_MTIME) ? formatFileTime(toTimespec(sx.stx_mtime)) : kUnknownText;
    p.accessedText = (sx.stx_mask & STATX_ATIME) ? formatFileTime(toTimespec(sx.stx_atime)) : kUnknownText;
    // One write bit is enough to clear it: 0444 is read-only, 0464 is not.
    p.readOnly = (sx.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    std::string name = fileNamePart(path);
    p.hidden = !name.empty() && name[0] == '.';
    return p;
}

} // namespace kx
