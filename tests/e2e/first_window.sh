#!/usr/bin/env bash
# Starts the editor on a file under a private X server and checks that the
# window comes up titled with the file's full path; an unreadable file is
# reported before any window shows.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"

"$KESTRIX" --version | grep -q '^kestrix '

kx_begin
printf 'Hello, Kestrix!\x82\xa0' >"$work/sample.bin"
kx_start_x

"$KESTRIX" "$work/sample.bin" &
pid=$!
kx_wait_window "Kestrix - $work/sample.bin"
kill "$pid"; wait "$pid" 2>/dev/null || true

# A missing file: the open-failed message shows before the main window.
"$KESTRIX" "$work/missing.bin" &
pid=$!
box=$(kx_wait_window '^Kestrix$')
[ "$(xdotool search --onlyvisible --name '^Kestrix' | wc -l)" -eq 1 ]
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 1 100); do
    main=$(xdotool search --onlyvisible --name '^Kestrix$' 2>/dev/null | head -n1 || true)
    [ -n "$main" ] && [ "$main" != "$box" ] && break
    sleep 0.1
done
[ -n "$main" ] && [ "$main" != "$box" ]
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "first window: ok"
