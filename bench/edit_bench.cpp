// Typing into a large document against one memmove of it, and a long run of
// one-byte edits and undos: the cost per step must not grow with the run.

#include "bench_util.h"
#include "editor/edit_ops.h"
#include "fakes/test_editor.h"

#include <cstdio>
#include <cstring>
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
    return 0;
}
