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
title_now() { xdotool getwindowname "$win" 2>/dev/null || true; }
wait_title() {
    for _ in $(seq 1 100); do
        [ "$(title_now)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "title '$(title_now)', not '$1'"
}

# The view's rows: the caret's row has its address on dark red; its top and
# height give the first row's place and the line height.
CX=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
CY=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
ax=$((CX + 4))
first= height=0
for _ in $(seq 1 50); do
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
    [ -n "$first" ] && break
    sleep 0.1
done
[ -n "$first" ] && [ "$height" -gt 5 ] || fail "no caret row in the address column"
row_top() { echo $((CY + first + $1 * height)); }
row_sum() { kx_screenshot "$work/row.png" "$CX" "$(row_top "$1")" 70 "$height" && md5sum <"$work/row.png"; }
header_sum() { kx_screenshot "$work/head.png" "$CX" $(($(row_top 0) - height)) 70 "$height" && md5sum <"$work/head.png"; }

# One notch towards the user: the row that was fourth is on top, and the
# caret's address over the rows stays.
fourth=$(row_sum 3)
caret=$(header_sum)
xdotool mousemove $((CX + 300)) $(($(row_top 5) + 2)) click 5
for _ in $(seq 1 50); do [ "$(row_sum 0)" = "$fourth" ] && break; sleep 0.1; done
[ "$(row_sum 0)" = "$fourth" ] || fail "a notch did not move the top row by three lines"
[ "$(header_sum)" = "$caret" ] || fail "the wheel moved the caret"
xdotool click 4
for _ in $(seq 1 50); do [ "$(row_sum 3)" = "$fourth" ] && break; sleep 0.1; done
[ "$(row_sum 3)" = "$fourth" ] || fail "a notch back did not bring the rows back"
echo "wheel: ok"

# Ctrl+Shift+Z redoes what Ctrl+Z undid.
xdotool key 4
wait_title "$title *"
xdotool key ctrl+z
wait_title "$title"
xdotool key ctrl+shift+z
wait_title "$title *"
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
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || code=$?
pid=
[ "$code" -eq 0 ] || fail "exit code $code"
cmp -s "$work/rows.bin" <(for i in $(seq 0 63); do printf '%016x' "$i"; done | head -c 1024) || fail "the answer No saved"
echo "ctrl+q: ok"
