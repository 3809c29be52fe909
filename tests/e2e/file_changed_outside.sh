#!/usr/bin/env bash
# The editor started on a file keeps showing the file as it was opened when
# another program empties it: every row can still be shown, the program
# lives on, and a save writes the opened bytes back.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"

kx_begin
head -c 300000 /dev/urandom >"$work/f.bin"
cp "$work/f.bin" "$work/opened.bin"
kx_start_x
kx_start_wm

"$KESTRIX" "$work/f.bin" &
pid=$!
win=$(kx_wait_window "Kestrix - $work/f.bin")
xdotool windowactivate --sync "$win"

: >"$work/f.bin"
[ ! -s "$work/f.bin" ] || fail "the file was not emptied"
# To the last row and back: pages that were never shown are shown now.
xdotool key --delay 40 ctrl+End Page_Up ctrl+Home
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the editor ended when the file was emptied"

xdotool key ctrl+s
box=$(kx_wait_window '^Kestrix$')
xdotool windowactivate --sync "$box"
xdotool key Return
kx_until cmp -s "$work/f.bin" "$work/opened.bin" || fail "the save did not write the bytes as opened"
kill -0 "$pid" 2>/dev/null || fail "the editor ended"
echo "file changed outside: ok"
