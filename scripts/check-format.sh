#!/usr/bin/env bash
# Fails when a C++ file in src, tests, bench, fuzz or tools differs from what
# clang-format makes of it under .clang-format; changes nothing:
#   scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(find src tests bench fuzz tools -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
clang-format-14 --style=file --dry-run --Werror "${sources[@]}"
echo "format: ${#sources[@]} files as .clang-format wants them"
