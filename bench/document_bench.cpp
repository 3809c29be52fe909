// Loading and saving a large document against the plain peers: `cat` for
// reading the file; for saving, what a safe saver does: write a new file in
// the same folder, fsync it and rename it over the existing one.

#include "bench_util.h"
#include "editor/document_io.h"
#include "fakes/test_editor.h"
#include "platform/files.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace kx;

int main()
{
    const std::uint64_t size = std::uint64_t(1) << 30;
    const std::string file = bench::makeRandomFile("load.bin", size);
    bench::warm(file);

    // The load reads in parallel parts: its CPU time is compared too.
    const bench::Ratios load = bench::interleavedCosts(
        5,
        [&] {
            test::TestEditor t(false);
            t.ed.doc.pendingPath = file;
            return bench::costOnce([&] {
                loadDocument(t.ed);
                if (t.ed.doc.length != std::int32_t(size))
                    std::fprintf(stderr, "load failed\n");
            });
        },
        [&] { return bench::costCommand("cat " + bench::shellQuoted(file) + " >/dev/null"); });
    bench::figure("load-1GiB-vs-cat", load.wall, "<=2.5");
    bench::figure("load-1GiB-cpu-vs-cat", load.cpu, "<=1.5");

    test::TestEditor t(false);
    t.ed.doc.pendingPath = file;
    loadDocument(t.ed);
    const std::string out = bench::scratchDir() + "/saved.bin";
    const std::string plain = bench::scratchDir() + "/plain.bin";
    const std::string plainNew = bench::scratchDir() + "/plain.bin.new";
    // Both sides replace a file that exists.
    t.ed.doc.pendingPath = out;
    saveDocument(t.ed, true);
    if (std::rename(out.c_str(), plain.c_str()) != 0)
        std::fprintf(stderr, "first save failed\n");
    t.ed.doc.pendingPath = out;
    saveDocument(t.ed, true);
    // A save waits for the disk, whose speed wanders on a shared machine:
    // enough rounds that the median holds still from one run to the next.
    const bench::Ratio save = bench::interleavedRuns(
        15,
        [&] {
            t.ed.doc.pendingPath = out;
            saveDocument(t.ed, true);
        },
        [&] {
            // As a safe saver does: the new file synced, renamed over the
            // old one, and the folder synced so that the rename lasts.
            int fd = ::open(plainNew.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (!files::writeFully(fd, t.ed.doc.bytes(), size) || ::fsync(fd) != 0 || ::close(fd) != 0 ||
                std::rename(plainNew.c_str(), plain.c_str()) != 0)
                std::fprintf(stderr, "plain write failed\n");
            const int folder = ::open(bench::scratchDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder < 0 || ::fsync(folder) != 0 || ::close(folder) != 0)
                std::fprintf(stderr, "folder sync failed\n");
        });
    bench::figure("save-1GiB-vs-write-fsync", save, "<=1.1");
    return 0;
}
