#!/usr/bin/env bash
# Ctrl+X, Ctrl+C and Ctrl+V in the real window go through the system
# clipboard: what the editor cuts is read back by another program, and what
# another program puts there is pasted. The file is named by a path with a
# space and followed by an argument that is ignored. Also the usage of --help.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"

work=$(mktemp -d)
pid=
owner=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; [ -z "$owner" ] || kill "$owner" 2>/dev/null || true; kx_stop_x; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
mime=application/x-kestrix-bytes

"$KESTRIX" --help | grep -q '^使い方: kestrix \[ファイル\]' || fail "no usage"

printf 'abcdef' >"$work/a b.bin"
kx_start_x
kx_start_wm
# Each key waits for what it shows: the status bar (caret, selection,
# size) or the clipboard another program reads.
held() { xclip -selection clipboard -t "$mime" -o 2>/dev/null | xxd -p; }
holds() { [ "$(held)" = "$1" ]; }
save() {
    xdotool key ctrl+s
    box=$(kx_wait_window '^Kestrix$')
    xdotool windowactivate --sync "$box"
    xdotool key Return
    for _ in $(seq 1 50); do
        [ "$(cat "$work/a b.bin")" = "$1" ] && return 0
        sleep 0.1
    done
    fail "saved $(xxd "$work/a b.bin"), not $1"
}

"$KESTRIX" "$work/a b.bin" "$work/other.bin" &
pid=$!
win=$(kx_wait_window "^Kestrix - $work/a b.bin\$")
xdotool windowactivate --sync "$win"
status=$(kx_status_region "$win")

kx_keys_change "$status" shift+Right
kx_keys_change "$status" shift+Right
xdotool key ctrl+x
# Another program reads the cut bytes: the count, the bytes, a zero.
kx_until holds 02000000616200 || fail "clipboard holds $(held)"
kx_keys_change "$status" ctrl+End
kx_keys_change "$status" ctrl+v
save cdefab

# Another program puts two bytes there; Ctrl+V at the start pastes them
# (over "cd": the view is in overwrite mode).
printf '\x02\x00\x00\x00XY\x00' >"$work/block"
xclip -quiet -selection clipboard -t "$mime" -i "$work/block" 2>/dev/null &
owner=$!
kx_until holds 02000000585900 || fail "the other program's block is not offered: $(held)"
xdotool windowactivate --sync "$win"
kx_keys_change "$status" ctrl+Home
xdotool key ctrl+v
save XYefab
# And Ctrl+C copies a selection for others to read.
kx_keys_change "$status" ctrl+Home
kx_keys_change "$status" shift+Right
xdotool key ctrl+c
kx_until holds 010000005800 || fail "copy gave $(held)"
kill "$owner" 2>/dev/null || true
owner=
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=
echo "clipboard keys: ok"
