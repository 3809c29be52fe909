#pragma once
// Asks the kernel for huge pages behind a large block that is about to be
// filled at once (a load, a text export): a few faults of 2 MiB instead of
// one a page.

#include <cstddef>

namespace kx {

// Advises the whole 2 MiB steps inside [p, p + n); nothing for smaller blocks.
void adviseHugePages(void* p, std::size_t n);

} // namespace kx
