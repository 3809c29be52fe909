#!/usr/bin/env bash
# Bytes copied in the view reach other programs as plain text too: Ctrl+C
# offers the private block and the hexadecimal sequence, and a program that
# asks for text/plain gets "41 0A FF"; a selection above the text limit
# offers the private block alone.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"
kx_begin
mime=application/x-kestrix-bytes

printf 'A\n\377B' >"$work/small.bin"
kx_start_x
kx_start_wm
# Each key waits for what it shows: the status bar, or the clipboard's
# targets once the copy has landed.
# Waits until the clipboard lists the target (the copy has landed).
lists_target() { xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx "$1"; }
wait_target() {
    kx_until lists_target "$1" ||
        fail "the clipboard lists $(xclip -o -selection clipboard -t TARGETS 2>/dev/null | tr '\n' ' '), not $1"
}

"$KESTRIX" "$work/small.bin" &
pid=$!
win=$(kx_wait_window "^Kestrix - $work/small.bin\$")
xdotool windowactivate --sync "$win"
status=$(kx_status_region "$win")
for k in shift+Right shift+Right shift+Right; do kx_keys_change "$status" "$k"; done
xdotool key ctrl+c
wait_target "$mime"
targets=$(xclip -o -selection clipboard -t TARGETS)
echo "$targets" | grep -qx 'text/plain' || fail "no text/plain among: $targets"
[ "$(xclip -o -selection clipboard -t text/plain)" = "41 0A FF" ] ||
    fail "text/plain gave '$(xclip -o -selection clipboard -t text/plain)'"
[ "$(xclip -o -selection clipboard -t UTF8_STRING)" = "41 0A FF" ] || fail "UTF8_STRING differs"
[ "$(xclip -o -selection clipboard -t "$mime" | xxd -p)" = "03000000410aff00" ] || fail "the private block differs"
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=

# 16 MiB and one byte: only the private block is offered.
head -c $((16 * 1024 * 1024 + 1)) /dev/zero >"$work/large.bin"
"$KESTRIX" "$work/large.bin" &
pid=$!
win=$(kx_wait_window "^Kestrix - $work/large.bin\$")
xdotool windowactivate --sync "$win"
status=$(kx_status_region "$win")
kx_keys_change "$status" ctrl+a
xdotool key ctrl+c
wait_target "$mime"
targets=$(xclip -o -selection clipboard -t TARGETS)
if echo "$targets" | grep -qx 'text/plain'; then fail "a large copy offers text: $targets"; fi
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=
echo "clipboard text: ok"
