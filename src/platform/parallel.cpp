/*
 * Works out how many parts a job deserves and runs numbered parts side by side, the calling thread
 * taking part 0 and any part that got no thread.
 */
#include "platform/parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace kx::parallel {
namespace {

// Past a few threads the memory bus, not the cores, is the limit.
constexpr std::size_t kMostParts = 6;

} // namespace

std::size_t partsFor(std::size_t size, std::size_t minPart)
{
    const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    // Rounds down: size 10 with minPart 4 gives 2, and 3 with 4 gives 0, raised to 1 below.
    const std::size_t wanted = minPart == 0 ? 1 : size / minPart;
    return std::max<std::size_t>(1, std::min({wanted, cores, kMostParts}));
}

void runParts(std::size_t parts, const std::function<void(std::size_t)>& part)
{
    std::vector<std::thread> threads;
    std::vector<std::size_t> leftOver;
    for (std::size_t i = 1; i < parts; ++i) {
        try {
            threads.emplace_back(part, i);
        } catch (const std::system_error&) {
            leftOver.push_back(i);
        }
    }
    // Leftover parts wait until part 0 is done, and the threads are joined last.
    if (parts > 0)
        part(0);
    for (std::size_t i : leftOver)
        part(i);
    for (std::thread& t : threads)
        t.join();
}

} // namespace kx::parallel
