#!/usr/bin/env bash
# Habits a Linux user brings, with the real program under a window manager:
# the wheel scrolls the view by the lines per notch and leaves the caret,
# Ctrl+Shift+Z redoes, Escape closes the properties and patch windows, and
# Ctrl+Q ends the program after the save question.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"

kx_begin
kx_start_x
kx_start_wm
# 64 rows that all look different.
for i in $(seq 0 63); do printf '%016x' "$i"; done | head -c 1024 >"$work/rows.bin"
"$KESTRIX" "$work/rows.bin" &
pid=$!
title="Kestrix - $work/rows.bin"
win=$(kx_wait_window "^$title\$")
xdotool windowactivate --sync "$win"
kx_wait_active "$title"
# The view's rows: the caret's row has its address on dark red; its top and
# height give the first row's place and the line height.
read -r CX CY _ _ < <(kx_window_rect "$win")
ax=$((CX + 4))
# Sets first and height from the address column as it shows now.
caret_row() {
    local column i
    mapfile -t column < <(kx_screen_grab --column "$ax" "$CY" 200)
    first= height=0
    for i in "${!column[@]}"; do
        if [ "${column[$i]}" = "#800000" ]; then
            [ -n "$first" ] || first=$i
            height=$((height + 1))
        elif [ -n "$first" ]; then
            break
        fi
    done
    [ -n "$first" ]
}
kx_until caret_row && [ "$height" -gt 5 ] || fail "no caret row in the address column"
row_top() { echo $((CY + first + $1 * height)); }
row_sum() { kx_screenshot "$work/row.png" "$CX" "$(row_top "$1")" 70 "$height" && md5sum <"$work/row.png"; }
row_is() { [ "$(row_sum "$1")" = "$2" ]; }
header_sum() { kx_screenshot "$work/head.png" "$CX" $(($(row_top 0) - height)) 70 "$height" && md5sum <"$work/head.png"; }

# One notch towards the user: the row that was fourth is on top, and the
# caret's address over the rows stays.
fourth=$(row_sum 3)
caret=$(header_sum)
xdotool mousemove $((CX + 300)) $(($(row_top 5) + 2)) click 5
kx_until row_is 0 "$fourth" || fail "a notch did not move the top row by three lines"
[ "$(header_sum)" = "$caret" ] || fail "the wheel moved the caret"
xdotool click 4
kx_until row_is 3 "$fourth" || fail "a notch back did not bring the rows back"
echo "wheel: ok"

# Ctrl+Shift+Z redoes what Ctrl+Z undid.
kx_keys_title "$win" "$title *" 4
kx_keys_title "$win" "$title" ctrl+z
kx_keys_title "$win" "$title *" ctrl+shift+z
echo "ctrl+shift+z: ok"

# Escape closes the properties window and a patch window.
xdotool key alt+Return
kx_wait_window '^プロパティ$' >/dev/null
kx_wait_active プロパティ
xdotool key Escape
kx_wait_gone '^プロパティ$' || fail "Escape did not close the properties window"
kx_wait_active "$title *"
xdotool key --delay 80 alt+f e
kx_wait_window '^パッチファイル実行$' >/dev/null
kx_wait_active パッチファイル実行
xdotool key Escape
kx_wait_gone '^パッチファイル実行$' || fail "Escape did not close the patch window"
echo "escape: ok"

# Ctrl+Q: the save question first; No ends the program without saving.
kx_wait_active "$title *"
xdotool key ctrl+q
kx_wait_active Kestrix || fail "no save question"
xdotool key alt+n
code=0
kx_until kx_ended "$pid" || fail "the answer No did not end the program"
wait "$pid" || code=$?
pid=
[ "$code" -eq 0 ] || fail "exit code $code"
cmp -s "$work/rows.bin" <(for i in $(seq 0 63); do printf '%016x' "$i"; done | head -c 1024) || fail "the answer No saved"
echo "ctrl+q: ok"
