/*
 * Reads the kernel's memory report into a fixed buffer and picks one figure out of it. The parser
 * takes plain text and touches no file, so it works on any string; a malformed or overflowing
 * figure gives nothing.
 */
#include "platform/memory_info.h"
#include "platform/files.h"

#include <cctype>
#include <fcntl.h>

namespace kx {

std::optional<std::uint64_t> memAvailableOf(std::string_view meminfo)
{
    constexpr std::string_view kKey = "MemAvailable:";
    for (std::size_t at = 0; at < meminfo.size();) {
        std::size_t end = meminfo.find('\n', at);
        if (end == std::string_view::npos)
            end = meminfo.size();
        std::string_view line = meminfo.substr(at, end - at);
        at = end + 1;
        if (!line.starts_with(kKey))
            continue;
        line.remove_prefix(kKey.size());
        while (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        std::uint64_t value = 0;
        std::size_t digits = 0;
        for (; digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])); ++digits) {
            // Allows for the largest digit, 9, so that the step below cannot wrap around.
            if (value > (UINT64_MAX - 9) / 10)
                return std::nullopt;
            value = value * 10 + std::uint64_t(line[digits] - '0');
        }
        if (digits == 0)
            return std::nullopt;
        const std::string_view unit = line.substr(digits);
        if (unit == " kB") {
            if (value > UINT64_MAX / 1024)
                return std::nullopt;
            // "2048 kB" gives 2097152.
            return value * 1024;
        }
        // A bare number counts as bytes; any other unit is refused.
        return unit.empty() ? std::optional<std::uint64_t>(value) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> availableMemory()
{
    const files::UniqueFd fd(::open("/proc/meminfo", O_RDONLY | O_CLOEXEC));
    if (!fd)
        return std::nullopt;
    std::uint8_t text[8192];
    std::size_t used = 0;
    // One read may return only part of the text, so reading goes on until the end, an error or a
    // full buffer; whatever arrived is parsed.
    for (ssize_t n; used < sizeof text && (n = files::readSome(fd.get(), text + used, sizeof text - used)) > 0;)
        used += std::size_t(n);
    return memAvailableOf(std::string_view(reinterpret_cast<const char*>(text), used));
}

} // namespace kx
