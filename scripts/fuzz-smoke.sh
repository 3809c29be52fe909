#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each briefly from its seed
# corpus in fuzz/corpus/<target>/: scripts/fuzz-smoke.sh [SECONDS_EACH]
# New inputs go to a scratch folder, never into the tracked corpus. A crash
# leaves its input in the build folder and fails the run.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
seconds="${1:-${KX_FUZZ_SECONDS:-20}}"
KX_BUILD="${KX_FUZZ_BUILD:-$KX_ROOT/build-fuzz}"
cmake -S "$KX_ROOT" -B "$KX_BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-14 \
    -DKESTRIX_FUZZ=ON -DKESTRIX_BUILD_TESTS=OFF -DKESTRIX_WERROR="${KX_WERROR:-OFF}" >/dev/null
cmake --build "$KX_BUILD" -j"$KX_JOBS" --target kestrix_fuzz_targets

status=0
for source in "$KX_ROOT"/fuzz/*_fuzz.cpp; do
    target=$(basename "$source" .cpp)
    seeds="$KX_ROOT/fuzz/corpus/$target"
    if [ ! -d "$seeds" ] || [ -z "$(ls -A "$seeds")" ]; then
        echo "$target: no seed corpus in fuzz/corpus/$target" >&2
        status=1
        continue
    fi
    scratch="$KX_BUILD/corpus/$target"
    mkdir -p "$scratch" "$KX_BUILD/crashes"
    echo "fuzzing $target for ${seconds}s"
    if ! "$KX_BUILD/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
            -artifact_prefix="$KX_BUILD/crashes/$target-" "$scratch" "$seeds" 2>"$KX_BUILD/$target.log"; then
        tail -n 40 "$KX_BUILD/$target.log" >&2
        status=1
    else
        grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$KX_BUILD/$target.log" || true
    fi
done
exit $status
