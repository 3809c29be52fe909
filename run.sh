#!/usr/bin/env bash
# Sets up, builds and starts the editor: ./run.sh [FILE]
# Only what the editor needs is installed and built; ./test.sh adds the rest.
set -euo pipefail
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'MSG'
run.sh: Kestrix のエディタにはグラフィカルなセッション (DISPLAY または WAYLAND_DISPLAY) が必要です。
run.sh: the editor needs a graphical session (DISPLAY or WAYLAND_DISPLAY is not set).
        To build and run the tests instead, which need no display: ./test.sh
MSG
    exit 2
fi
source "$(dirname "$0")/scripts/setup.sh"
kx_install_missing "${KX_RUN_PACKAGES[@]}"
# A new build folder leaves the tests out; one that test.sh made keeps them
# configured, but only the programs are built here.
if [ -f "$KX_BUILD/CMakeCache.txt" ]; then
    kx_configure
else
    kx_configure -DKESTRIX_BUILD_TESTS=OFF
fi
cmake --build "$KX_BUILD" -j"$KX_JOBS" --target kestrix kestrix-patch
exec "$KX_BUILD/src/kestrix" "$@"
