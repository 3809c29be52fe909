#!/usr/bin/env bash
# The editor opens its window where the settings file says, and falls back
# to the system's placement when an edge is missing or the file is damaged.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"

kx_begin
kx_start_x

# Prints "x,y wxh" of the main window once it shows.
run_and_measure() {
    "$KESTRIX" &
    pid=$!
    id=$(kx_wait_window '^Kestrix$')
    xdotool getwindowgeometry "$id" | awk '/Position/ {p=$2} /Geometry/ {g=$2} END {print p, g}'
    kill "$pid"; wait "$pid" 2>/dev/null || true
    pid=
}

edges='"WindowPosLeft"=dword:00000064
"WindowPosTop"=dword:00000050
"WindowPosRight"=dword:000002e4'
printf '[Software\\Tarnwick\\Kestrix]\n%s\n"WindowPosBottom"=dword:00000230\n' "$edges" >"$conf"
[ "$(run_and_measure)" = "100,80 640x480" ]

# Three edges: the system's placement and the default size.
printf '[Software\\Tarnwick\\Kestrix]\n%s\n' "$edges" >"$conf"
got=$(run_and_measure)
[ "${got#* }" = "700x480" ]

# A damaged line is skipped, the rest still counts, and the file is untouched.
printf '[Software\\Tarnwick\\Kestrix]\n%s\n"WindowPosBottom"=dword:0000\x00\x00\n' "$edges" >"$conf"
before=$(md5sum <"$conf")
got=$(run_and_measure)
[ "${got#* }" = "700x480" ]
[ "$(md5sum <"$conf")" = "$before" ]
echo "settings at start: ok"
