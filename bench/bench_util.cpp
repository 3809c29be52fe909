#include "bench_util.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace kx::bench {

double timeOnce(const std::function<void()>& fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double timeCommand(const std::string& command)
{
    return timeOnce([&] {
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "peer command failed: %s\n", command.c_str());
    });
}

Ratio interleaved(int rounds, const std::function<double()>& numerator, const std::function<double()>& denominator)
{
    rounds = std::max(rounds, 5);
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) {
        // The side that goes first changes every round, so that neither
        // always runs on the other's leftovers (caches, writeback).
        double a, b;
        if (i % 2 == 0) {
            a = numerator();
            b = denominator();
        } else {
            b = denominator();
            a = numerator();
        }
        ratios.push_back(b > 0 ? a / b : 0);
    }
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    Ratio r;
    r.median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    r.spread = (ratios.back() - ratios.front()) / 2;
    return r;
}

Ratio interleavedRuns(int rounds, const std::function<void()>& numerator, const std::function<void()>& denominator)
{
    return interleaved(
        rounds, [&] { return timeOnce(numerator); }, [&] { return timeOnce(denominator); });
}

namespace {
struct Scratch {
    std::string path;
    Scratch()
    {
        const char* base = std::getenv("KESTRIX_BENCH_DIR");
        std::string templ = std::string(base ? base : "/tmp") + "/kestrix-bench-XXXXXX";
        path = ::mkdtemp(templ.data()) ? templ : std::string("/tmp");
    }
    ~Scratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
} // namespace

const std::string& scratchDir()
{
    static Scratch s;
    return s.path;
}

std::string makeRandomFile(const std::string& name, std::uint64_t size, std::uint32_t seed)
{
    std::string p = scratchDir() + "/" + name;
    std::ofstream out(p, std::ios::binary);
    std::vector<std::uint64_t> block(1 << 17);
    std::uint64_t x = 0x9E3779B97F4A7C15ull ^ seed;
    for (std::uint64_t done = 0; done < size;) {
        for (auto& w : block) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            w = x;
        }
        std::uint64_t n = std::min<std::uint64_t>(size - done, block.size() * 8);
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(n));
        done += n;
    }
    return p;
}

void warm(const std::string& path)
{
    std::string cmd = "cat '" + path + "' >/dev/null";
    if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "could not read %s\n", path.c_str());
}

void figure(const std::string& name, const Ratio& ratio, const std::string& goal)
{
    std::printf("%s %.2f %s ±%.2f\n", name.c_str(), ratio.median, goal.c_str(), ratio.spread);
    std::fflush(stdout);
}

} // namespace kx::bench
