/*
 * Measures pairs of workloads against each other and reduces them to one printed ratio, and
 * prepares the files, settings and processes those workloads need. The interleaving functions
 * share one core: plain actions are wrapped into timings, timings into costs with no CPU part, and
 * the cost version runs the rounds and takes the medians. Generated files go into one folder per
 * process, created on first use. Failures of a timed command are reported on standard error and do
 * not stop the measurement.
 */
#include "bench_util.h"
#include "fakes/xorshift.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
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
    // The time includes starting the shell, and a failed command still yields its time.
    return timeOnce([&] {
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "peer command failed: %s\n", command.c_str());
    });
}

namespace {

double cpuSeconds()
{
    double total = 0;
    // RUSAGE_CHILDREN counts a child only once it has been waited for. std::system does that
    // itself; a process from startQuietly must be reaped inside the measured function, or its CPU
    // time is missing from the difference.
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        if (::getrusage(who, &u) == 0)
            total +=
                double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

Ratio medianAndSpread(std::vector<double> ratios)
{
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    Ratio r;
    r.median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    r.spread = (ratios.back() - ratios.front()) / 2;
    return r;
}

} // namespace

Cost costOnce(const std::function<void()>& fn)
{
    // The CPU readings lie outside the timed call, so they add nothing to the wall time.
    const double cpu0 = cpuSeconds();
    Cost c;
    c.wall = timeOnce(fn);
    c.cpu = cpuSeconds() - cpu0;
    return c;
}

Cost costCommand(const std::string& command)
{
    return costOnce([&] {
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "peer command failed: %s\n", command.c_str());
    });
}

Ratios interleavedCosts(int rounds, const std::function<Cost()>& numerator, const std::function<Cost()>& denominator)
{
    rounds = std::max(rounds, 5);
    std::vector<double> wall, cpu;
    for (int i = 0; i < rounds; ++i) {
        // The side that goes first changes every round, so that neither
        // always runs on the other's leftovers (caches, writeback).
        Cost a, b;
        if (i % 2 == 0) {
            a = numerator();
            b = denominator();
        } else {
            b = denominator();
            a = numerator();
        }
        // A denominator of zero would give an infinity or NaN, and a NaN breaks the ordering
        // std::sort relies on; such a round counts as 0 instead.
        wall.push_back(b.wall > 0 ? a.wall / b.wall : 0);
        cpu.push_back(b.cpu > 0 ? a.cpu / b.cpu : 0);
    }
    return {medianAndSpread(wall), medianAndSpread(cpu)};
}

Ratio interleaved(int rounds, const std::function<double()>& numerator, const std::function<double()>& denominator)
{
    return interleavedCosts(
               rounds,
               [&] {
                   // With CPU 0 on both sides the CPU ratios all come out as 0, and only the wall
                   // part is returned.
                   return Cost{numerator(), 0};
               },
               [&] {
                   return Cost{denominator(), 0};
               })
        .wall;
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

namespace {

// The seed reaches only the low 32 bits, so the starting value is never zero, a state a plain
// xorshift cannot leave.
test::Xorshift randomFrom(std::uint32_t seed) { return test::Xorshift(0x9E3779B97F4A7C15ull ^ seed); }

// The next `size` bytes of `next`, eight to a draw; a block that is a
// multiple of eight continues the stream exactly where the last one ended.
void fillRandom(test::Xorshift& next, std::uint8_t* into, std::size_t size)
{
    for (std::size_t i = 0; i < size; i += 8) {
        const std::uint64_t w = next();
        // The last draw may be used in part: 20 bytes take three draws, and the third gives only 4
        // bytes.
        std::memcpy(into + i, &w, std::min<std::size_t>(8, size - i));
    }
}

} // namespace

std::vector<std::uint8_t> randomBytes(std::size_t size, std::uint32_t seed)
{
    std::vector<std::uint8_t> v(size);
    test::Xorshift next = randomFrom(seed);
    fillRandom(next, v.data(), size);
    return v;
}

std::string makeRandomFile(const std::string& name, std::uint64_t size, std::uint32_t seed)
{
    std::string p = scratchDir() + "/" + name;
    std::ofstream out(p, std::ios::binary);
    // The block size, 1 MiB, is a multiple of eight, so only the final block can end inside a draw
    // and the file matches randomBytes.
    std::vector<std::uint8_t> block(std::size_t(1) << 20);
    test::Xorshift next = randomFrom(seed);
    for (std::uint64_t done = 0; done < size;) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(size - done, block.size()));
        fillRandom(next, block.data(), n);
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(n));
        done += n;
    }
    // The stream is closed on return, so its buffered tail is written out before the caller opens
    // the path.
    return p;
}

void warm(const std::string& path)
{
    if (!runShell("cat " + shellQuoted(path) + " >/dev/null"))
        std::fprintf(stderr, "could not read %s\n", path.c_str());
}

std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

bool runShell(const std::string& command) { return std::system(command.c_str()) == 0; }

pid_t startQuietly(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    // These pointers borrow the strings of argv, which outlive the exec; execv needs the null
    // entry at the end.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (FILE* null = std::freopen("/dev/null", "w", stderr); !null)
            std::_Exit(126);
        // Done after the fork, so the parent's environment stays as it was. putenv keeps the
        // pointer itself, and env lives until execv has copied the strings.
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        ::execv(args[0], args.data());
        // _Exit skips static destructors and stdio flushing: the child has a copy of the parent's
        // Scratch, whose destructor would delete the folder still in use.
        std::_Exit(127);
    }
    return pid;
}

bool writeSettings(const std::string& configHome, const std::string& body)
{
    const std::string dir = configHome + "/Tarnwick";
    ::mkdir(configHome.c_str(), 0700);
    ::mkdir(dir.c_str(), 0700);
    std::FILE* f = std::fopen((dir + "/Kestrix.conf").c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(body.data(), 1, body.size(), f) == body.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // errors that appear only when the buffer is flushed.
    return std::fclose(f) == 0 && written;
}

std::optional<Installed> installed(const std::string& figure, bool withPatch)
{
    const auto value = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    Installed found{value("KX_BENCH_KESTRIX"), withPatch ? value("KX_BENCH_PATCH") : "", value("KX_BENCH_DISPLAY")};
    // A variable set to an empty string counts as missing.
    if (found.kestrix.empty() || (withPatch && found.patch.empty()) || found.display.empty()) {
        std::fprintf(stderr,
                     "%s: no installed %s or X server (KX_BENCH_KESTRIX, %sKX_BENCH_DISPLAY); bench/run sets them\n",
                     figure.c_str(), withPatch ? "programs" : "editor", withPatch ? "KX_BENCH_PATCH, " : "");
        return std::nullopt;
    }
    return found;
}

void figure(const std::string& name, const Ratio& ratio, const std::string& goal)
{
    std::printf("%s %.2f %s ±%.2f\n", name.c_str(), ratio.median, goal.c_str(), ratio.spread);
    std::fflush(stdout);
}

} // namespace kx::bench
