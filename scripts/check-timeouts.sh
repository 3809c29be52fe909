#!/usr/bin/env bash
# Fails when a test of the build has no time limit, so that a test waiting
# for something that never comes fails instead of hanging the run:
#   scripts/check-timeouts.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: scripts/check-timeouts.sh BUILD_DIR}"
cd "$build"
tests=$(ctest -N | sed -n 's/^Total Tests: *//p')
limited=$(ctest --show-only=json-v1 | grep -c '"name" : "TIMEOUT"' || true)
if [ "$limited" != "$tests" ]; then
    echo "only $limited of $tests tests have a TIMEOUT" >&2
    exit 1
fi
echo "time limits: all $tests tests have one"
