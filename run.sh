#!/usr/bin/env bash
# Sets up, builds and starts the editor: ./run.sh [FILE]
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
kx_install_missing "${KX_PACKAGES[@]}"
kx_build
exec "$KX_BUILD/src/kestrix" "$@"
