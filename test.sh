#!/usr/bin/env bash
# Sets up, builds and runs every test: ./test.sh
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
kx_install_missing "${KX_PACKAGES[@]}"
kx_build -DKESTRIX_BUILD_TESTS=ON -DKESTRIX_WERROR="${KX_WERROR:-OFF}"
# Widget tests pick the offscreen platform themselves; end-to-end tests
# start their own X server.
cd "$KX_BUILD"
ctest --output-on-failure -j"$KX_JOBS"
