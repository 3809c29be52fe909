#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# its own folder and runs every test there: scripts/sanitize.sh
# The first finding ends the program under test, so the test fails.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
KX_BUILD="${KX_SANITIZE_BUILD:-$KX_ROOT/build-sanitize}"
kx_build -DKESTRIX_BUILD_TESTS=ON -DKESTRIX_SANITIZE=ON -DKESTRIX_WERROR="${KX_WERROR:-OFF}"
export LSAN_OPTIONS="suppressions=$KX_ROOT/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
cd "$KX_BUILD"
ctest --output-on-failure -j"$KX_JOBS" -E '^e2e\.'
# The end-to-end tests start X servers, window managers and the sanitized
# editor, which starts several times slower: fewer at once.
ctest --output-on-failure -j"$(( KX_JOBS < 4 ? KX_JOBS : 4 ))" -R '^e2e\.'
