// Searching 1 GiB of random bytes for an absent 16-byte pattern: forward
// against glibc memmem, backward against forward, and the search without
// case distinction against the exact one.

#include "bench_util.h"
#include "core/search.h"
#include "core/search_method.h"
#include "view/view_state.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace kx;

namespace {

std::vector<std::uint8_t> randomBytes(std::size_t size)
{
    std::vector<std::uint8_t> v(size);
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(v.data() + i, &x, 8);
    }
    return v;
}

volatile std::int64_t sink;

} // namespace

int main()
{
    const std::int32_t size = std::int32_t(1) << 30;
    const std::vector<std::uint8_t> text = randomBytes(std::size_t(size));
    const std::string needle = "QzXjKvWpQzXjKvWp";
    const auto exact = buildPattern(needle, SearchStringExactCase, CharCodeShiftJis);
    const auto caseless = buildPattern(needle, SearchString, CharCodeShiftJis);

    auto timed = [](const std::function<std::int64_t()>& f) {
        return [f] { return bench::timeOnce([&] { sink = f(); }); };
    };
    const auto libc = timed([&] { return memmem(text.data(), text.size(), needle.data(), needle.size()) != nullptr; });
    const auto forward = timed([&] { return searchForward(text.data(), size, *exact, 0); });
    const auto backward = timed([&] { return searchBackward(text.data(), size, *exact, size - 1); });
    const auto folded = timed([&] { return searchForward(text.data(), size, *caseless, 0); });
    if (searchForward(text.data(), size, *exact, 0) != -1 || searchBackward(text.data(), size, *caseless, size) != -1)
        std::fprintf(stderr, "the pattern was found in the random bytes\n");

    bench::figure("search-forward-16B-vs-memmem", bench::interleaved(7, libc, forward), ">=1.0");
    bench::figure("search-backward-vs-forward", bench::interleaved(7, forward, backward), ">=0.8");
    bench::figure("search-caseless-vs-exact", bench::interleaved(7, forward, folded), ">=0.7");
    return 0;
}
