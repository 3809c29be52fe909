#pragma once
// Small helpers shared by the benchmarks: timing, scratch files, running a
// peer command, and the one output line per figure.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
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

// Prints "<name> <ratio> <goal> ±<spread>".
void figure(const std::string& name, const Ratio& ratio, const std::string& goal);

} // namespace kx::bench
