#pragma once
// The fuzz targets' one assertion: a property that does not hold ends the
// run at once, in every build type, and libFuzzer keeps the input.

#include <cstdlib>

namespace kx::fuzz {

inline void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace kx::fuzz
