#pragma once
// Small helpers shared by the benchmarks: timing, scratch files, running a
// peer command, and the one output line per figure.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kx::bench {

// Seconds of one run of `fn`.
double timeOnce(const std::function<void()>& fn);

// Seconds of one run of a shell command.
double timeCommand(const std::string& command);

// What one run costs: its wall time, and the CPU time (user and system, of
// every thread) of this process and of the children it waited for.
struct Cost {
    double wall = 0;
    double cpu = 0;
};
Cost costOnce(const std::function<void()>& fn);
Cost costCommand(const std::string& command);

// A figure's ratio: the median over the rounds, and half the range the
// rounds' ratios spread over.
struct Ratio {
    double median = 0;
    double spread = 0;
};

// Times `numerator` and `denominator` alternately, `rounds` times each (at
// least five), so that a noisy moment of the disk or CPU touches both sides
// and is outvoted; the ratio of each round is numerator / denominator, and
// the side that goes first changes from round to round.
Ratio interleaved(int rounds, const std::function<double()>& numerator, const std::function<double()>& denominator);

// The same, for two plain actions timed whole.
Ratio interleavedRuns(int rounds, const std::function<void()>& numerator, const std::function<void()>& denominator);

// Wall-time and CPU-time ratios of the same interleaved rounds, for figures
// whose side may run several threads: the wall time alone would hide work
// spread over the cores.
struct Ratios {
    Ratio wall;
    Ratio cpu;
};
Ratios interleavedCosts(int rounds, const std::function<Cost()>& numerator, const std::function<Cost()>& denominator);

// A folder for scratch files, removed at exit. KESTRIX_BENCH_DIR overrides
// where it is made (a disk with room for a few GiB).
const std::string& scratchDir();

// `size` bytes of deterministic pseudo-random data (xorshift64): the same
// seed gives the same bytes on every machine.
std::vector<std::uint8_t> randomBytes(std::size_t size, std::uint32_t seed = 1);

// Writes the same bytes as randomBytes(size, seed) into the scratch file
// `name`, a block at a time, and answers its path.
std::string makeRandomFile(const std::string& name, std::uint64_t size, std::uint32_t seed = 1);

// Drops nothing from the page cache; reads the file once so that both sides
// of a comparison start warm.
void warm(const std::string& path);

// `s` in single quotes for the shell (paths of ours hold no quote).
std::string shellQuoted(const std::string& s);

// Runs a shell command; true when it exits with status 0.
bool runShell(const std::string& command);

// Starts argv[0] (a path, not looked up) with `argv` and the environment
// entries `env` ("NAME=value") added, its standard error thrown away (a
// toolkit's notes are not the figure's); answers its pid, or -1.
pid_t startQuietly(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// Writes `body` as the editor's settings file under the folder that
// XDG_CONFIG_HOME names (<configHome>/Tarnwick/Kestrix.conf), making the
// folders as needed.
bool writeSettings(const std::string& configHome, const std::string& body);

// The installed layout and X server that bench/run provides.
struct Installed {
    std::string kestrix; // KX_BENCH_KESTRIX
    std::string patch;   // KX_BENCH_PATCH, when asked for
    std::string display; // KX_BENCH_DISPLAY
};
// Reads them; when one is missing (kestrix-patch only when `withPatch`),
// says so for `figure` on standard error and answers nothing.
std::optional<Installed> installed(const std::string& figure, bool withPatch = false);

// Prints "<name> <ratio> <goal> ±<spread>".
void figure(const std::string& name, const Ratio& ratio, const std::string& goal);

} // namespace kx::bench
