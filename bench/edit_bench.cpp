// Typing into a large document against one memmove of it, a long run of
// one-byte edits and undos, and pastes at the end of a large document: the
// cost per step must not grow with the run or the document.

#include "bench_util.h"
#include "editor/clipboard_ops.h"
#include "editor/edit_ops.h"
#include "fakes/memory_clipboard.h"
#include "fakes/test_editor.h"

#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace kx;

namespace {

// Seconds per step of n overwriting keystrokes followed by n undos.
double perEditAndUndo(std::int32_t n)
{
    return bench::timeOnce([n] {
               test::TestEditor t(false);
               t.setBytes(std::string(std::size_t(n), 'a'));
               for (std::int32_t i = 0; i < n; ++i)
                   typeCharacter(t.ed, 'b');
               for (std::int32_t i = 0; i < n; ++i)
                   undo(t.ed);
               if (t.ed.doc.bytes()[n - 1] != 'a' || t.ed.journal.undo.count != 0)
                   std::fprintf(stderr, "edits were not undone\n");
           }) /
           double(n);
}

// Seconds per paste of 4 KiB at the end of a document of `size` bytes
// (overwrite mode, so each paste appends), over a run of pastes long enough
// to cross many growths of the storage.
double perPasteAtTheEnd(std::size_t size)
{
    constexpr int kPastes = 4096;
    test::TestEditor t(false);
    test::MemoryClipboard clipboard;
    t.ed.clipboard = &clipboard;
    t.setBytes(std::vector<std::uint8_t>(size, 0x5A));
    // A mapping right after the block, as a running program has one: the
    // storage cannot grow in place then, and each growth moves the block.
    // (Where something is mapped there already, the fence is not needed.)
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(t.ed.doc.bytes()) + size + page - 1) & ~(page - 1);
    void* fence =
        ::mmap(reinterpret_cast<void*>(end), page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    const std::vector<std::uint8_t> bytes(4096, 0xA5);
    clipboard.block = privateBlockOf(bytes.data(), std::int32_t(bytes.size()));
    const double seconds = bench::timeOnce([&] {
        for (int i = 0; i < kPastes; ++i) {
            t.ed.view.setCaretOffset(t.ed.doc.length);
            pasteClipboard(t.ed);
        }
    });
    if (t.ed.doc.length != std::int32_t(size + std::size_t(kPastes) * bytes.size()))
        std::fprintf(stderr, "pastes were lost\n");
    if (fence != MAP_FAILED)
        ::munmap(fence, page);
    return seconds / kPastes;
}

} // namespace

int main()
{
    const std::size_t size = std::size_t(512) << 20;
    {
        test::TestEditor t(false);
        t.setBytes(std::vector<std::uint8_t>(size, 0x5A));
        t.ed.view.insertMode = true;
        std::vector<std::uint8_t> peer(size + 4096, 0x5A);
        const bench::Ratio insert = bench::interleavedRuns(
            9,
            [&] {
                t.ed.view.setCaretOffset(0);
                typeCharacter(t.ed, 'x');
            },
            [&] { std::memmove(peer.data() + 1, peer.data(), size); });
        bench::figure("insert-512MiB-vs-memmove", insert, "<=1.3");
    }
    const bench::Ratio journal = bench::interleaved(
        5, [] { return perEditAndUndo(1000000); }, [] { return perEditAndUndo(100000); });
    bench::figure("journal-1M-vs-100k-per-edit", journal, "<=1.5");
    const bench::Ratio paste = bench::interleaved(
        5, [] { return perPasteAtTheEnd(std::size_t(1) << 30); },
        [] { return perPasteAtTheEnd(std::size_t(1) << 20); });
    bench::figure("paste-4KiB-end-1GiB-vs-1MiB", paste, "<=1.2");
    return 0;
}
