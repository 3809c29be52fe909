#pragma once
// Small helpers shared by the benchmarks: timing, scratch files, running a
// peer command, and the one output line per figure.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace kx::bench {

// Seconds of the fastest of `repeats` runs of `fn`.
double bestOf(int repeats, const std::function<void()>& fn);

// Seconds of the fastest of `repeats` runs of a shell command.
double bestOfCommand(int repeats, const std::string& command);

// A folder for scratch files, removed at exit. KESTRIX_BENCH_DIR overrides
// where it is made (a disk with room for a few GiB).
const std::string& scratchDir();

// Writes `size` bytes of deterministic pseudo-random data.
std::string makeRandomFile(const std::string& name, std::uint64_t size, std::uint32_t seed = 1);

// Drops nothing from the page cache; reads the file once so that both sides
// of a comparison start warm.
void warm(const std::string& path);

// Prints "<name> <ratio> <goal>".
void figure(const std::string& name, double ratio, const std::string& goal);

} // namespace kx::bench
