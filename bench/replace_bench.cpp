// Replacing 100,000 hits of a 4-byte text by 6 bytes in a 256 MiB document,
// and undoing that, each against one memcpy of the document: the replace-all
// is one scan and one sweep in place, never a move of the tail per hit.

#include "bench_util.h"
#include "editor/edit_ops.h"
#include "editor/replace_commands.h"
#include "fakes/test_editor.h"

#include <cstdio>
#include <cstring>
#include <vector>

using namespace kx;

namespace {

constexpr std::size_t kSize = std::size_t(256) << 20;
constexpr std::size_t kHits = 100000;

// Pseudo-random bytes without an 'A', and "ABCD" at evenly spread places.
std::vector<std::uint8_t> document()
{
    std::vector<std::uint8_t> v = bench::randomBytes(kSize, 0);
    for (auto& b : v)
        if (b == 'A')
            b = 'B';
    const std::size_t step = kSize / kHits;
    for (std::size_t h = 0; h < kHits; ++h)
        std::memcpy(v.data() + h * step + 7, "ABCD", 4);
    return v;
}

ReplaceRequest request()
{
    ReplaceRequest rq;
    rq.findText = "ABCD";
    rq.replaceText = "ABCDEF";
    rq.method = SearchStringExactCase;
    return rq;
}

} // namespace

int main()
{
    test::TestEditor t(false);
    t.setBytes(document());
    std::vector<std::uint8_t> copy(kSize, 1); // touched, as a copy's target would be
    const auto memcpyOnce = [&] { return bench::timeOnce([&] { std::memcpy(copy.data(), t.ed.doc.bytes(), kSize); }); };
    bool right = true;
    const auto replaceOnce = [&] {
        const double s = bench::timeOnce([&] {
            const ReplaceResult r = replaceAll(t.ed, request(), nullptr);
            right = right && r.count == std::int64_t(kHits);
        });
        undo(t.ed);
        return s;
    };
    const auto undoOnce = [&] {
        replaceAll(t.ed, request(), nullptr);
        const double s = bench::timeOnce([&] { undo(t.ed); });
        right = right && t.ed.doc.length == std::int32_t(kSize);
        return s;
    };
    const bench::Ratio replace = bench::interleaved(7, replaceOnce, memcpyOnce);
    const bench::Ratio back = bench::interleaved(7, undoOnce, memcpyOnce);
    if (!right || std::memcmp(t.ed.doc.bytes(), document().data(), kSize) != 0)
        std::fprintf(stderr, "the replace-all or its undo gave other bytes\n");
    bench::figure("replace-all-256MiB-100k-vs-memcpy", replace, "<=3");
    bench::figure("undo-replace-all-vs-memcpy", back, "<=3");
    return 0;
}
