#!/usr/bin/env bash
# Find and replace and go to in the real window, by keys, under a window
# manager: Ctrl+H, the two texts, すべて置換 by its mnemonic, Ctrl+S and the
# saved bytes; Ctrl+Z, Ctrl+S and the original bytes; Ctrl+G with an offset
# and a length, the selection read back through Ctrl+C. Pictures of both
# windows are kept in the build folder; the three lists land in the settings.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"

kx_begin
shots="${KESTRIX_BUILD_DIR:-$work}/e2e-shots/replace_goto"
rm -rf "$shots"
mkdir -p "$shots"
mime=application/x-kestrix-bytes
printf 'xxabcxxABCxx' >"$work/data.bin"
kx_start_x
kx_start_wm
# Keys wait for nothing themselves: each step after them waits for what it
# shows (a window, the title, the saved bytes, the clipboard).
keys() { xdotool key --delay 60 "$@"; }
holds() { [ "$(cat "$work/data.bin")" = "$1" ]; }
copied() { [ "$(xclip -selection clipboard -t "$mime" -o 2>/dev/null | xxd -p)" = "$1" ]; }
save() {
    keys ctrl+s
    box=$(kx_wait_window '^Kestrix$')
    xdotool windowactivate --sync "$box"
    keys Return
    kx_until holds "$1" || fail "saved $(xxd -p "$work/data.bin"), not $1"
}

"$KESTRIX" "$work/data.bin" &
pid=$!
win=$(kx_wait_window "^Kestrix - $work/data.bin\$")
xdotool windowactivate --sync "$win"

keys ctrl+h
rw=$(kx_wait_window '^置換$')
kx_wait_active '置換'
xdotool type --delay 60 'abc'
keys Tab
xdotool type --delay 60 '123456'
kx_window_shot "$rw" "$shots/replace-window.png"
keys alt+l
kx_until kx_title_is "$win" "Kestrix - $work/data.bin *" || fail "すべて置換 changed nothing"
# The window stays open (it is modeless) and above the main window.
xdotool search --onlyvisible --name '^置換$' >/dev/null || fail "the replace window closed"
kx_screenshot "$shots/replaced.png"
xdotool windowactivate --sync "$win"
save xx123456xx123456xx
keys ctrl+z
save xxabcxxABCxx

keys ctrl+g
gw=$(kx_wait_window '^移動$')
kx_wait_active '移動'
xdotool type --delay 60 '2'
keys Tab
xdotool type --delay 60 '#4'
kx_window_shot "$gw" "$shots/goto-dialog.png"
keys Return
kx_wait_gone '^移動$'
kx_wait_active "Kestrix - $work/data.bin"
keys ctrl+c
kx_until copied 040000006162637800 ||
    fail "the selection copied as $(xclip -selection clipboard -t "$mime" -o | xxd -p)"
kx_screenshot "$shots/selection.png"

# Exit by the File menu: the settings are written as the window goes.
keys alt+f x
kx_until kx_ended "$pid" || fail "the program did not end"
pid=
for line in '"ReplaceFindHistory_0"="abc"' '"ReplaceWithHistory_0"="123456"' '"GotoHistory_0"="2"'; do
    grep -qxF "$line" "$conf" || fail "no $line in $(cat "$conf")"
done
echo "replace and go to: ok ($shots)"
