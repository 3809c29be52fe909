#!/usr/bin/env bash
# The start-up benchmark's finish line: with KESTRIX_FIRST_PAINT_FD set, the
# editor writes one byte there once the view has painted the rows of the file
# it was started on (read ahead while the window was built), and the window
# shows the file's bytes.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"

kx_begin
head -c 100000 /dev/zero | tr '\0' 'A' >"$work/big.bin"
kx_start_x

mkfifo "$work/report"
KESTRIX_FIRST_PAINT_FD=5 "$KESTRIX" "$work/big.bin" 5>"$work/report" &
pid=$!
# The fifo's reader waits for the one byte, or for the editor's end.
got=$(timeout 20 head -c 1 "$work/report" || true)
[ "$got" = "p" ] || fail "no first-paint report (got '$got')"
kx_wait_window "Kestrix - $work/big.bin" >/dev/null
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=
