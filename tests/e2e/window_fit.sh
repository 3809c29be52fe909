#!/usr/bin/env bash
# Window fit under a window manager: a saved window narrower than the fit
# opens at the fitted width; resizing cannot change the width but can change
# the height; maximizing fills the screen, and restoring gives back the
# fitted width and the height the window had. Then a window saved maximized
# opens maximized and stays so in the settings.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"

kx_begin
# WindowFit in the flag word; a frame of 500 x 400 at (10, 10).
printf '[Software\\Tarnwick\\Kestrix]\n"InitialStatus"=dword:0001e880\n"WindowPosLeft"=dword:0000000a\n"WindowPosTop"=dword:0000000a\n"WindowPosRight"=dword:000001fe\n"WindowPosBottom"=dword:0000019a\n' >"$conf"
head -c 4096 /dev/urandom >"$work/a.bin"

kx_start_x
kx_start_wm
size() { xwininfo -id "$win" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'; }
# Waits (up to $2 tenths of a second, 3 s by default) for the window to
# reach a size: a busy machine may take its time to resize.
wait_size() {
    for _ in $(seq 1 "${2:-30}"); do
        [ "$(size)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# The size once it stops changing: that nothing more happens can only be
# seen by looking again after a pause.
settle_size() {
    local last="" now
    for _ in $(seq 1 30); do
        sleep 0.2
        now=$(size)
        [ "$now" = "$last" ] && break
        last=$now
    done
    echo "$now"
}

"$KESTRIX" "$work/a.bin" &
pid=$!
win=$(kx_wait_window "^Kestrix - ")
for _ in $(seq 1 100); do
    [ "$(size | cut -dx -f1)" -gt 500 ] && break
    sleep 0.1
done
fitted=$(settle_size)
fw=${fitted%x*}
[ "$fw" -gt 500 ] || fail "the fit did not widen the window: $fitted"

# Asked again when the program's own placing at start-up (the saved frame
# once the decorations are known) overtook the first request.
for _ in 1 2 3; do
    xdotool windowsize "$win" 900 600
    wait_size "${fw}x600" && break
done
[ "$(size)" = "${fw}x600" ] || fail "resized to $(size)"

# A double click on the title bar maximizes, and another restores.
title() {
    local ax ay
    ax=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
    ay=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
    xdotool mousemove $((ax + 200)) $((ay - 8)) click --repeat 2 --delay 80 1
}
title
for _ in $(seq 1 100); do
    [ "$(size | cut -dx -f1)" -gt 1000 ] && break
    sleep 0.1
done
[ "$(size | cut -dx -f1)" -gt 1000 ] || fail "maximized to $(size)"
title
wait_size "${fw}x600" 100 || fail "restored to $(size)"
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=

# Maximized in the flag word, window fit off.
printf '[Software\\Tarnwick\\Kestrix]\n"InitialStatus"=dword:0001e804\n' >"$conf"
"$KESTRIX" &
pid=$!
win=$(kx_wait_window '^Kestrix$')
settle_size >/dev/null
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ || fail "not maximized: $(xprop -id "$win" _NET_WM_STATE)"
xdotool windowactivate --sync "$win"
xdotool key --delay 60 alt+f
menu_open() { [ "$(kx_popup_count kestrix)" -ge 1 ]; }
kx_until menu_open || fail "the File menu did not open"
xdotool key x
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
wait "$pid" || fail "exit code $?"
pid=
status=$(sed -n 's/^"InitialStatus"=dword:\([0-9a-f]*\)$/\1/p' "$conf")
[ $(( 0x$status & 4 )) -eq 4 ] || fail "InitialStatus $status"
echo "window fit and maximized start: ok"
