#pragma once
// Reads a file into fresh storage on a thread of its own while the program
// starts up, so that building the window and reading a large file overlap.
// The load then takes the bytes only when the file at the same path is still
// the very file that was read (same device, inode, size and times); in every
// other case, a failed read included, it reads the file itself and reports
// what it finds, so nothing a user sees depends on the read ahead. The bytes
// are the file as it was a moment after the user named it, as any read is
// the file at one moment. A mapped file (file_bytes.h) is handed over as
// soon as it is mapped; its pages are read when first touched.

#include "platform/byte_block.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace kx {

class ReadAhead {
public:
    explicit ReadAhead(std::string path);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    struct Bytes {
        ByteBlock block;
        std::int32_t length = 0;
    };

    // Waits until the bytes can be taken (or it is known that they cannot).
    void wait();

    // Waits for the read; the bytes when `path` is the path read and still
    // names the same unchanged file. Once only: later calls answer nothing.
    std::optional<Bytes> take(const std::string& path);

private:
    void read();

    std::string path_;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable readyChanged_;
    bool ready_ = false;
    bool ok_ = false;
    bool taken_ = false;
    struct stat st_ {};
    Bytes bytes_;
};

} // namespace kx
