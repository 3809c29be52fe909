#!/usr/bin/env bash
# Edits a file through the hex view as a user would: hexadecimal digits,
# Tab to the character pane and characters, undo, a selection deleted,
# insert mode, Ctrl+S; then checks the saved bytes. Also takes a picture of
# a Shift-JIS file with a selection and checks the view's colours in it.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"

kx_begin
head -c 32 /dev/zero >"$work/zeros.bin"
kx_start_x

"$KESTRIX" "$work/zeros.bin" &
pid=$!
win=$(kx_wait_window "Kestrix - $work/zeros.bin")
xdotool windowfocus --sync "$win"
sleep 0.5
keys() { xdotool key --delay 40 "$@"; sleep 0.2; }
keys 4 1 4 2               # hexadecimal pane: 41 42, caret at 2
keys Tab x y z             # character pane: 78 79 7A
keys ctrl+z                # undoes the z
keys Home shift+Right shift+Right Delete   # removes 41 42
keys Insert Q              # inserts Q at the start
keys ctrl+s
# The overwrite question; OK saves.
box=$(kx_wait_window '^Kestrix$')
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 1 50); do
    [ "$(stat -c %s "$work/zeros.bin")" -eq 31 ] && break
    sleep 0.1
done
kill "$pid"; wait "$pid" 2>/dev/null || true

{ printf 'Qxy'; head -c 28 /dev/zero; } >"$work/want.bin"
if ! cmp -s "$work/zeros.bin" "$work/want.bin"; then
    echo "saved bytes differ:" >&2
    od -An -tx1 "$work/zeros.bin" >&2
    exit 1
fi

# A Shift-JIS file: rows, colours, caret and a selection on screen.
printf 'Kestrix \x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd \x83\x65\x83\x58\x83\x67 \xb6\xc0\xb6\xc5 ' >"$work/sjis.bin"
for _ in 1 2 3 4 5 6; do cat "$work/sjis.bin"; done >"$work/sjis6.bin"
"$KESTRIX" "$work/sjis6.bin" &
pid=$!
win=$(kx_wait_window "Kestrix - $work/sjis6.bin")
xdotool windowfocus --sync "$win"
sleep 0.5
keys Tab shift+Down shift+Right shift+Right shift+Right
sleep 0.3
shot="${KESTRIX_BUILD_DIR:-$work}/view_sjis.png"
kx_screenshot "$shot"
kill "$pid"; wait "$pid" 2>/dev/null || true
colours=$(kx_colours "$shot")
for c in '#808080' '#800000' '#000080' '#FFFFFF'; do
    if ! grep -qi "$c" <<<"$colours"; then
        echo "colour $c missing from the view" >&2
        exit 1
    fi
done
echo "view editing: ok ($shot)"
