// Searching 1 GiB of random bytes for an absent 16-byte pattern: forward
// against glibc memmem, backward against forward, and the search without
// case distinction against the exact one; then a Japanese word over
// Japanese text in UTF-8 against the same in Shift-JIS.

#include "bench_util.h"
#include "core/search.h"
#include "core/search_method.h"
#include "platform/cp932.h"
#include "view/view_state.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace kx;

namespace {

// A phrase repeated to fill `size` bytes.
std::vector<std::uint8_t> repeatedText(const std::string& phrase, std::size_t size)
{
    std::vector<std::uint8_t> v(size);
    for (std::size_t i = 0; i < size; ++i)
        v[i] = std::uint8_t(phrase[i % phrase.size()]);
    return v;
}

volatile std::int64_t sink;

} // namespace

int main()
{
    const std::int32_t size = std::int32_t(1) << 30;
    const std::vector<std::uint8_t> text = bench::randomBytes(std::size_t(size), 0);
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

    // A Japanese word in UTF-8 against the same word in Shift-JIS, string
    // search without case distinction, over text of its own code.
    const std::string word = "検索テスト";
    const std::string sjisWord = cp932::fromUtf8(word);
    const std::vector<std::uint8_t> utf8Text = repeatedText("本日は晴天なり。テスト検索の前に ABC abc ", size);
    const std::vector<std::uint8_t> sjisText =
        repeatedText(cp932::fromUtf8("本日は晴天なり。テスト検索の前に ABC abc "), size);
    const auto utf8Pattern = buildPattern(word, SearchString, CharCodeUtf8);
    const auto sjisPattern = buildPattern(sjisWord, SearchString, CharCodeShiftJis);
    const auto utf8Search = timed([&] { return searchForward(utf8Text.data(), size, *utf8Pattern, 0); });
    const auto sjisSearch = timed([&] { return searchForward(sjisText.data(), size, *sjisPattern, 0); });
    if (searchForward(utf8Text.data(), size, *utf8Pattern, 0) != -1 ||
        searchForward(sjisText.data(), size, *sjisPattern, 0) != -1)
        std::fprintf(stderr, "the word was found in the text\n");
    bench::figure("search-forward-utf8-vs-sjis", bench::interleaved(7, sjisSearch, utf8Search), ">=0.8");
    return 0;
}
