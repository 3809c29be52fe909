// Copying a selection as text against the tool a user would run instead,
// writing to /dev/null: `xxd -i` for the C array, `hexdump -C` for the dump
// list, `xxd -p` for the hexadecimal sequence. Ours is the logic's whole
// copy: the text made and handed to the clipboard seam (the memory fake);
// the same through the real window and clipboard is window_export_bench. Then the
// extra memory a 100 MiB C array copy takes at its peak, against the size
// of the exact block it needs.

#include "bench_util.h"
#include "core/text_export.h"
#include "editor/clipboard_ops.h"
#include "fakes/memory_clipboard.h"
#include "fakes/test_editor.h"
#include "view/view_state.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

using namespace kx;

namespace {

// A field of /proc/self/status in bytes.
long statusBytes(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size())) * 1024;
    return -1;
}

// Starts the peak of the resident set afresh from what is resident now.
bool resetPeak()
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::write(fd, "5", 1) == 1;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

struct Copier {
    test::TestEditor t{false};
    test::MemoryClipboard clipboard;
    explicit Copier(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        t.setBytes(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        t.ed.doc.path = file;
        t.ed.clipboard = &clipboard;
        t.ed.view.charCodeMode = CharCodeShiftJis;
        t.ed.view.selectionAnchor = t.ed.view.selectionStart = 0;
        t.ed.view.selectionEnd = t.ed.doc.length;
        t.ed.view.setCaretOffset(t.ed.doc.length);
    }
    bench::Cost copy(CopyForm form)
    {
        clipboard.text.reset();
        const bench::Cost c = bench::costOnce([&] { copySelection(t.ed, form); });
        if (!clipboard.text || clipboard.text->size() < std::size_t(t.ed.doc.length))
            std::fprintf(stderr, "text was not copied\n");
        return c;
    }
};

} // namespace

int main()
{
    const std::string file = bench::makeRandomFile("export.bin", std::uint64_t(64) << 20, 5);
    bench::warm(file);
    {
        Copier c(file);
        const struct {
            const char* name;
            const char* cpuName;
            CopyForm form;
            std::string peer;
            const char* goal;
            const char* cpuGoal;
        } figures[] = {
            {"export-carray-64MiB-vs-xxd-i", "export-carray-64MiB-cpu-vs-xxd-i", CopyForm::SourceArray,
             "xxd -i " + bench::shellQuoted(file) + " >/dev/null", "<=0.05", "<=0.05"},
            {"export-dump-64MiB-vs-hexdump-C", "export-dump-64MiB-cpu-vs-hexdump-C", CopyForm::DumpList,
             "hexdump -C " + bench::shellQuoted(file) + " >/dev/null", "<=0.05", "<=0.15"},
            {"export-hex-64MiB-vs-xxd-p", "export-hex-64MiB-cpu-vs-xxd-p", CopyForm::HexSequence,
             "xxd -p " + bench::shellQuoted(file) + " >/dev/null", "<=0.2", "<=0.2"},
        };
        // The text is written on several threads: the CPU time is compared
        // too (the dump list measures its rows before it writes them).
        for (const auto& f : figures) {
            const bench::Ratios r = bench::interleavedCosts(
                5, [&] { return c.copy(f.form); }, [&] { return bench::costCommand(f.peer); });
            bench::figure(f.name, r.wall, f.goal);
            bench::figure(f.cpuName, r.cpu, f.cpuGoal);
        }
    }

    const std::string large = bench::makeRandomFile("export-100.bin", std::uint64_t(100) << 20, 6);
    Copier c(large);
    const std::int32_t n = c.t.ed.doc.length;
    // The exact block of the form, its terminating 0 included.
    const double block = double(clipboardTextCapacity(c.t.ed.doc, 0, n, TextForm::SourceArray, CharCodeShiftJis) + 1);
    std::vector<double> ratios;
    const bench::Ratio peak = bench::interleaved(
        5,
        [&] {
            c.clipboard.text.reset();
            const long before = statusBytes("VmRSS");
            if (!resetPeak())
                std::fprintf(stderr, "the peak cannot be reset\n");
            (void)c.copy(CopyForm::SourceArray);
            return double(statusBytes("VmHWM") - before);
        },
        [&] { return block; });
    bench::figure("export-carray-100MiB-peak-vs-block", peak, "<=2.1");
    return 0;
}
