#!/usr/bin/env bash
# Installs the Debian packages Kestrix needs (only those missing) and builds
# it. Sourced by run.sh, test.sh and bench/run.
set -euo pipefail

KX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KX_BUILD="${KX_BUILD:-$KX_ROOT/build}"
# Parallel jobs for builds and test runs; all processors unless told.
KX_JOBS="${KX_JOBS:-$(nproc)}"

# What building and starting the editor needs (run.sh), and what the tests,
# packaging checks, fuzz targets and format check add (test.sh and CI).
KX_RUN_PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-translations-l10n libssl-dev zlib1g-dev
                 fonts-ipafont-gothic)
KX_TEST_PACKAGES=(libgtest-dev xvfb xauth xdotool x11-apps x11-utils desktop-file-utils openbox xclip xxd
                  bsdextrautils diffutils clang-14 libclang-rt-14-dev clang-format-14
                  appstream lintian man-db shared-mime-info xdg-utils libfile-mimeinfo-perl dpkg-dev
                  fonts-dejavu-core)
KX_PACKAGES=("${KX_RUN_PACKAGES[@]}" "${KX_TEST_PACKAGES[@]}")

kx_install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

kx_configure() {
    cmake -S "$KX_ROOT" -B "$KX_BUILD" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

kx_build() {
    kx_configure "$@"
    cmake --build "$KX_BUILD" -j"$KX_JOBS"
}
