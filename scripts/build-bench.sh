#!/usr/bin/env bash
# Builds the benchmarks without the tests, in their own folder, so that a
# benchmark that no longer compiles is caught before anyone runs bench/run:
#   scripts/build-bench.sh
set -euo pipefail
source "$(dirname "$0")/setup.sh"
KX_BUILD="${KX_BENCH_BUILD:-$KX_ROOT/build-bench}"
kx_build -DKESTRIX_BUILD_BENCH=ON -DKESTRIX_BUILD_TESTS=OFF -DKESTRIX_WERROR="${KX_WERROR:-OFF}"
