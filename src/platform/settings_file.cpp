#include "platform/settings_file.h"
#include "platform/ascii.h"
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {
namespace {

constexpr const char* kHeader = "[Software\\Tarnwick\\Kestrix]";
// Far beyond anything the program writes; a bigger file is not ours to parse
// or to replace. The writer keeps within it too, so that what it writes is
// always read again.
constexpr std::size_t kMaxFileSize = 1 << 20;
constexpr const char* kComment = "; Kestrix settings. Delete this file to start again with the defaults.\n";

// ---- text form -----------------------------------------------------------

void appendQuoted(std::string& out, std::string_view text)
{
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c); // UTF-8 paths stay readable
        }
    }
    out += '"';
}

// Reads a quoted text at `pos`; on success `pos` stands after the closing quote.
bool readQuoted(std::string_view line, std::size_t& pos, std::string& out)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"')
            return true;
        if (c == '\0')
            return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= line.size())
            return false;
        char e = line[pos++];
        if (e == '"' || e == '\\') {
            out += e;
        } else if (e == 'x' && pos + 2 <= line.size()) {
            int hi = hexDigitValue(std::uint8_t(line[pos])), lo = hexDigitValue(std::uint8_t(line[pos + 1]));
            if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
                return false; // a zero byte cannot be part of a text
            out += char(hi * 16 + lo);
            pos += 2;
        } else {
            return false;
        }
    }
    return false; // cut off before its closing quote
}

void skipBlanks(std::string_view line, std::size_t& pos)
{
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
}

bool parseValueLine(std::string_view line, std::string& name, SettingsValue& value)
{
    std::size_t pos = 0;
    if (!readQuoted(line, pos, name) || name.empty())
        return false;
    skipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != '=')
        return false;
    ++pos;
    skipBlanks(line, pos);
    std::string_view rest = line.substr(pos);
    if (rest.substr(0, 6) == "dword:") {
        pos += 6;
        if (pos + 8 > line.size())
            return false;
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            int d = hexDigitValue(std::uint8_t(line[pos + i]));
            if (d < 0)
                return false;
            v = v * 16 + std::uint32_t(d);
        }
        pos += 8;
        value = SettingsValue::ofDword(v);
    } else {
        std::string text;
        if (!readQuoted(line, pos, text))
            return false;
        value = SettingsValue::ofText(std::move(text));
    }
    skipBlanks(line, pos);
    return pos == line.size();
}

// ---- files ---------------------------------------------------------------

enum class ReadResult { Missing, Unreadable, Read };

ReadResult readSmallFile(const std::string& path, std::string& out)
{
    // Only a regular file is ours to read, and a FIFO is never waited on.
    struct stat st {};
    files::UniqueFd fd = files::openRegularFile(path, O_RDONLY, &st);
    if (!fd) {
        struct stat any {};
        return ::lstat(path.c_str(), &any) != 0 && errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    }
    if (std::size_t(st.st_size) > kMaxFileSize)
        return ReadResult::Unreadable;
    out.resize(std::size_t(st.st_size));
    if (!files::readFully(fd.get(), reinterpret_cast<std::uint8_t*>(out.data()), out.size()))
        return ReadResult::Unreadable;
    return ReadResult::Read;
}

// Settings hold paths: a new file is the user's alone.
bool replaceFile(const std::string& path, const std::string& data)
{
    return files::writeWholeFile(path, reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), 0600);
}

// ---- keys ----------------------------------------------------------------

class ReadKey : public SettingsKey {
public:
    explicit ReadKey(SettingsValueList values) : values_(std::move(values)) {}
    std::optional<SettingsValue> query(std::string_view name) const override
    {
        const SettingsValue* v = values_.find(name);
        return v ? std::optional<SettingsValue>(*v) : std::nullopt;
    }
    void set(std::string_view name, SettingsValue value) override { values_.set(name, std::move(value)); }
    void remove(std::string_view name) override { values_.remove(name); }
    bool close() override { return true; }

protected:
    SettingsValueList values_;
};

void appendValueLine(std::string& out, std::string_view name, const SettingsValue& value)
{
    appendQuoted(out, name);
    out += '=';
    if (value.type == SettingsValue::Type::Dword) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", value.dword);
        out += buf;
    } else {
        appendQuoted(out, value.text);
    }
    out += '\n';
}

// Holds the values the file had when the key was created and stores them,
// changed, at close: what was written in this session first, in the order
// written, then whatever else the file held, as much of it as the size
// limit leaves room for.
class WriteKey : public ReadKey {
public:
    WriteKey(const SettingsFile& file, SettingsValueList kept, std::string original, bool damaged)
        : ReadKey(std::move(kept)), path_(file.path()), damagedCopyPath_(file.damagedCopyPath()),
          original_(std::move(original)), damaged_(damaged)
    {
    }
    void set(std::string_view name, SettingsValue value) override { written_.set(name, std::move(value)); }
    void remove(std::string_view name) override
    {
        written_.remove(name);
        values_.remove(name);
    }
    std::optional<SettingsValue> query(std::string_view name) const override
    {
        if (const SettingsValue* v = written_.find(name))
            return *v;
        return ReadKey::query(name);
    }
    bool close() override
    {
        if (closed_)
            return true;
        closed_ = true;
        std::string text = formatSettingsText(written_);
        if (text.size() > kMaxFileSize)
            return false; // what the reader would refuse is not written
        bool left = false;
        std::string line;
        for (const auto& [name, value] : values_.entries()) {
            if (written_.find(name))
                continue; // written anew above
            line.clear();
            appendValueLine(line, name, value);
            if (text.size() + line.size() > kMaxFileSize)
                left = true;
            else
                text += line;
        }
        // The lines we could not read, or not keep, stay in the old file,
        // kept beside the new one: a file is never replaced by less than it
        // held.
        if ((damaged_ || left) && !replaceFile(damagedCopyPath_, original_))
            return false;
        return replaceFile(path_, text);
    }

private:
    std::string path_;
    std::string damagedCopyPath_;
    SettingsValueList written_;
    std::string original_;
    bool damaged_;
    bool closed_ = false;
};

} // namespace

ParsedSettings parseSettingsText(std::string_view text)
{
    ParsedSettings parsed;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::size_t first = 0;
        skipBlanks(line, first);
        line.remove_prefix(first);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        std::string trimmed(line);
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
            trimmed.pop_back();
        if (trimmed == kHeader)
            continue;
        std::string name;
        SettingsValue value;
        if (parseValueLine(line, name, value))
            parsed.values.set(name, std::move(value));
        else
            ++parsed.damagedLines;
    }
    return parsed;
}

std::string formatSettingsText(const SettingsValueList& values)
{
    std::string out = kComment;
    out += kHeader;
    out += '\n';
    for (const auto& [name, value] : values.entries())
        appendValueLine(out, name, value);
    return out;
}

std::string defaultSettingsFolder()
{
    const std::string base = files::userBaseFolder("XDG_CONFIG_HOME", ".config");
    return base.empty() ? base : base + "/Tarnwick";
}

SettingsFile::SettingsFile(std::string folder, std::string fileName)
    : folder_(std::move(folder)), path_(folder_ + "/" + fileName)
{
}

std::unique_ptr<SettingsKey> SettingsFile::openKey()
{
    std::string text;
    if (folder_.empty() || readSmallFile(path_, text) != ReadResult::Read)
        return nullptr;
    return std::make_unique<ReadKey>(parseSettingsText(text).values);
}

std::unique_ptr<SettingsKey> SettingsFile::createKey()
{
    if (!files::ensureFolderPath(folder_, 0700))
        return nullptr;
    std::string text;
    switch (readSmallFile(path_, text)) {
    case ReadResult::Missing: return std::make_unique<WriteKey>(*this, SettingsValueList(), std::string(), false);
    case ReadResult::Unreadable: return nullptr; // writing now would throw away what we cannot see
    case ReadResult::Read: break;
    }
    ParsedSettings parsed = parseSettingsText(text);
    const bool damaged = parsed.damagedLines > 0;
    return std::make_unique<WriteKey>(*this, std::move(parsed.values), std::move(text), damaged);
}

bool SettingsFile::deleteKey()
{
    if (folder_.empty())
        return false;
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
        return false;
    ::unlink(damagedCopyPath().c_str());
    // Only an empty folder goes: another program of ours may keep its file here.
    ::rmdir(folder_.c_str());
    return true;
}

} // namespace kx
