// Loading and saving a large document against the plain peers: `cat` for
// reading the file, a write and fsync of the same bytes to a new file.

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

    const double cat = bench::bestOfCommand(5, "cat '" + file + "' >/dev/null");
    const double load = bench::bestOf(5, [&] {
        test::TestEditor t(false);
        t.ed.doc.pendingPath = file;
        loadDocument(t.ed);
        if (t.ed.doc.length != std::int32_t(size))
            std::fprintf(stderr, "load failed\n");
    });
    bench::figure("load-1GiB-vs-cat", load / cat, "<=2.5");

    test::TestEditor t(false);
    t.ed.doc.pendingPath = file;
    loadDocument(t.ed);
    const std::string out = bench::scratchDir() + "/saved.bin";
    const std::string plain = bench::scratchDir() + "/plain.bin";
    const double write = bench::bestOf(3, [&] {
        ::unlink(plain.c_str());
        int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (!files::writeFully(fd, t.ed.doc.bytes(), size) || ::fsync(fd) != 0)
            std::fprintf(stderr, "plain write failed\n");
        ::close(fd);
    });
    const double save = bench::bestOf(3, [&] {
        ::unlink(out.c_str());
        t.ed.doc.pendingPath = out;
        saveDocument(t.ed, true);
    });
    bench::figure("save-1GiB-vs-write-fsync", save / write, "<=1.2");
    return 0;
}
