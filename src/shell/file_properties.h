#pragma once
// What the properties window shows about the open document's file, read
// once when the window opens.

#include <cstdint>
#include <ctime>
#include <string>

namespace kx {

struct FileProperties {
    enum class Form {
        File,     // every field
        Untitled, // the document's length, "-" for the times, empty disabled boxes
        Missing,  // only the path and "このファイルは存在しません。"
    };
    Form form = Form::Untitled;
    std::string pathText; // the path, or "新規作成"
    std::string sizeText;
    std::string createdText;
    std::string modifiedText;
    std::string accessedText;
    bool readOnly = false; // no write permission bit for anyone
    bool hidden = false;   // the name starts with "."
    bool archive = false;  // no such bit here: never ticked
    bool system = false;   // no such bit here: never ticked
    bool boxesEnabled = false;
};

inline constexpr const char* kUntitledPathText = "新規作成";
inline constexpr const char* kMissingFileText = "このファイルは存在しません。";
inline constexpr const char* kUnknownText = "(不明)";

// The document's file (`path` empty: untitled, with its `length`).
FileProperties readFileProperties(const std::string& path, std::int32_t length);

// "YYYY/MM/DD hh:mm:ss" in local time; a time of 0 is "(不明)".
std::string formatFileTime(const timespec& time);
// The whole size in bytes, "%d バイト" with as many digits as it takes, so
// that a file of 2 GiB or more shows its true size.
std::string formatFileSize(std::uint64_t size);

} // namespace kx
