// A full repaint of the view costs the same whatever the document's size:
// the painter builds and draws only the rows on screen; and about the same
// in UTF-8, whose rows decode their characters themselves, as in Shift-JIS. Measured on the
// logic's own cost through a canvas that draws nothing; operator new is
// counted to show that a frame allocates nothing.

#include "bench_util.h"
#include "fakes/recording_canvas.h"
#include "fakes/test_editor.h"
#include "view/view_painter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

// The counting operators below pair malloc with free on purpose; the
// compiler, seeing through the replacement, would warn about the pairing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n)
{
    ++allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace kx;

namespace {

// Shift-JIS text with control bytes, repeated to fill the document.
constexpr char kShiftJisText[] =
    "Kestrix \x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd \x83\x65\x83\x58\x83\x67 \xb6\xc0\x01\x7f";
// The same characters in UTF-8.
constexpr char kUtf8Text[] = "Kestrix こんにちは テスト ｶﾀ\x01\x7f";

void fill(test::TestEditor& t, std::int32_t length, const char* pattern = kShiftJisText)
{
    const std::size_t n = std::strlen(pattern);
    t.ed.doc.resizeStorage(length);
    std::uint8_t* bytes = t.ed.doc.bytes();
    for (std::int32_t i = 0; i < length; ++i)
        bytes[i] = std::uint8_t(pattern[std::size_t(i) % n]);
    t.ed.doc.length = length;
}

// Seconds per full repaint of a 60-row view, with the caret row near the
// top and a selection across the middle of the screen.
double frameSeconds(test::TestEditor& t, std::int32_t topRow, long& allocated)
{
    ViewState& v = t.ed.view;
    v.topRow = topRow;
    v.caretRow = topRow + 3;
    v.caretColumn = 7;
    v.selectionStart = (topRow + 10) * 16 + 5;
    v.selectionEnd = (topRow + 30) * 16 + 9;
    test::NullCanvas canvas;
    constexpr int frames = 2000;
    paintView(t.ed, canvas); // warm
    const long before = allocations.load();
    const double s = bench::timeOnce([&] {
        for (int i = 0; i < frames; ++i)
            paintView(t.ed, canvas);
    });
    allocated += allocations.load() - before;
    if (canvas.runs == 0)
        std::fprintf(stderr, "nothing painted\n");
    return s / frames;
}

} // namespace

int main()
{
    auto make = [](std::int32_t length) {
        auto* t = new test::TestEditor(true, 78 * 8, 16 * 60);
        t->ed.metrics.fontReady = true;
        fill(*t, length);
        return t;
    };
    test::TestEditor* small = make(1024);
    test::TestEditor* large = make(std::int32_t(1) << 30);
    long smallAlloc = 0, largeAlloc = 0;
    // The small document fills the screen to its end row; the large one is
    // shown in its middle.
    const bench::Ratio r = bench::interleaved(
        9, [&] { return frameSeconds(*large, (std::int32_t(1) << 30) / 16 / 2, largeAlloc); },
        [&] { return frameSeconds(*small, 0, smallAlloc); });
    if (smallAlloc != 0 || largeAlloc != 0)
        std::fprintf(stderr, "repaint allocated: %ld and %ld times\n", smallAlloc, largeAlloc);
    bench::figure("repaint-1GiB-vs-1KiB", r, "<=1.1");
    delete small;

    // The same text in UTF-8, whose rows decode their characters themselves.
    auto* utf8 = new test::TestEditor(true, 78 * 8, 16 * 60);
    utf8->ed.metrics.fontReady = true;
    utf8->ed.view.charCodeMode = CharCodeUtf8;
    fill(*utf8, std::int32_t(1) << 30, kUtf8Text);
    long utf8Alloc = 0;
    const std::int32_t middle = (std::int32_t(1) << 30) / 16 / 2;
    const bench::Ratio u = bench::interleaved(
        9, [&] { return frameSeconds(*utf8, middle, utf8Alloc); },
        [&] { return frameSeconds(*large, middle, largeAlloc); });
    if (utf8Alloc != 0)
        std::fprintf(stderr, "UTF-8 repaint allocated: %ld times\n", utf8Alloc);
    bench::figure("repaint-1GiB-utf8-vs-sjis", u, "<=1.2");
    delete utf8;
    delete large;
    return 0;
}
