#pragma once
// Splits work that touches large fresh memory over a few cores: the page
// faults and copies of one core are the limit of a large load or export.

#include <cstddef>
#include <functional>

namespace kx::parallel {

// How many parts a job of `size` bytes is worth splitting into: one per
// `minPart` bytes, at most a few and never more than the cores.
std::size_t partsFor(std::size_t size, std::size_t minPart);

// Runs part(0) ... part(parts - 1), each once, part 0 on the calling thread
// and the others on threads of their own; returns when all are done. Where
// a thread cannot be started its part runs on the calling thread.
void runParts(std::size_t parts, const std::function<void(std::size_t)>& part);

} // namespace kx::parallel
