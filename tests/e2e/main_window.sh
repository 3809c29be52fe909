#!/usr/bin/env bash
# The main window driven by keys only, under a window manager: the outer
# rectangle from the settings, Ctrl+O through the file dialog, typing, the
# Edit menu's undo by its mnemonic, Ctrl+F with a text and F3, Ctrl+C in the
# search box read back from the clipboard, the character code from the
# Settings menu, Ctrl+S with the overwrite question, Alt+F X with the save
# question; then the saved bytes and the settings file. Pictures of every
# menu are kept in the build folder.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"

kx_begin
shots="${KESTRIX_BUILD_DIR:-$work}/e2e-shots/main_window"
rm -rf "$shots"
mkdir -p "$shots"
printf '[Software\\Tarnwick\\Kestrix]\n"WindowPosLeft"=dword:00000000\n"WindowPosTop"=dword:00000000\n"WindowPosRight"=dword:000002bc\n"WindowPosBottom"=dword:000001e0\n' >"$conf"
printf 'hello world hello' >"$work/data.bin"

kx_start_x
kx_start_wm
# Keys wait for nothing themselves: each step after them waits for what it
# shows (the title, the status bar, a menu, a window, the clipboard).
keys() { xdotool key --delay 60 "$@"; }
popups_are() { [ "$(kx_popup_count kestrix)" -eq "$1" ]; }
clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
frame_known() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

"$KESTRIX" &
pid=$!
win=$(kx_wait_window '^Kestrix$')
xdotool windowactivate --sync "$win"
kx_until frame_known "$win" || fail "the window manager gave no frame"

# The stored rectangle is the outer one: the frame at (0, 0), 700 x 480,
# so the title bar is on the screen.
# (xwininfo: xdotool counts the frame's offset twice under a reparenting manager)
X=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
WIDTH=$(xwininfo -id "$win" | sed -n 's/^ *Width: *//p')
HEIGHT=$(xwininfo -id "$win" | sed -n 's/^ *Height: *//p')
read -r fl fr ft fb < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[ "$ft" -gt 0 ] || fail "no decorations: $fl $fr $ft $fb"
[ "$((X - fl)),$((Y - ft))" = "0,0" ] || fail "frame at $((X - fl)),$((Y - ft))"
[ "$((WIDTH + fl + fr))x$((HEIGHT + ft + fb))" = "700x480" ] || fail "frame $((WIDTH + fl + fr))x$((HEIGHT + ft + fb))"

# Ctrl+O: the open dialog takes the path.
keys ctrl+o
dialog=$win
for _ in $(seq 1 100); do
    dialog=$(xdotool getactivewindow 2>/dev/null || echo "$win")
    [ "$dialog" != "$win" ] && break
    sleep 0.1
done
[ "$dialog" != "$win" ] || fail "no open dialog"
sleep 0.3
xdotool type --delay 20 "$work/data.bin"
keys Return
win=$(kx_wait_window "^Kestrix - $work/data.bin\$")
xdotool windowactivate --sync "$win"
title="Kestrix - $work/data.bin"
status=$(kx_status_region "$win")

kx_keys_title "$win" "$title *" 4 1     # 'h' becomes 'A'
keys alt+e                              # the Edit menu, and its undo by the mnemonic
kx_until popups_are 1 || fail "the Edit menu did not open"
keys u
kx_until popups_are 0 || fail "the Edit menu stayed open"
kx_keys_change "$status" 4 2            # now 'B'

# Search: Ctrl+F, a text, the text copied from the box, F3 from the box.
keys ctrl+f
xdotool type --delay 40 hello
keys ctrl+a ctrl+c
kx_until clipboard_is hello || fail "the search text was not copied"
kx_keys_change "$status" F3             # from the caret at 1: the second hello
kx_keys_change "$status" Delete         # the selection it made goes

# The character code from the Settings menu, then save with its question.
keys alt+c
kx_until popups_are 1 || fail "the Settings menu did not open"
keys c
kx_until popups_are 2 || fail "the character-code menu did not open"
keys u
kx_until popups_are 0 || fail "the menus stayed open"
keys ctrl+s
box=$(kx_wait_window '^Kestrix$')
xdotool windowactivate --sync "$box"
keys Return
for _ in $(seq 1 50); do
    [ "$(cat "$work/data.bin")" = "Bello world " ] && break
    sleep 0.1
done
[ "$(cat "$work/data.bin")" = "Bello world " ] || fail "saved: $(xxd "$work/data.bin")"

# Every menu, for the pictures: each shot once the expected number of
# menus is open; Escape closes each.
menu_shot() {
    local want=$1 name=$2
    for _ in $(seq 1 50); do
        [ "$(kx_popup_count kestrix)" -ge "$want" ] && break
        sleep 0.1
    done
    [ "$(kx_popup_count kestrix)" -ge "$want" ] || fail "menu $name did not open"
    sleep 0.3 # its first paint
    kx_screenshot "$shots/menu-$name.png"
}
close_menus() {
    keys Escape Escape Escape
    for _ in $(seq 1 50); do
        [ "$(kx_popup_count kestrix)" -eq 0 ] && return 0
        sleep 0.1
    done
    fail "menus stayed open"
}
xdotool windowactivate --sync "$win"
for m in "alt+f ファイル(F)" "alt+e 編集(E)" "alt+s 検索(S)" "alt+o その他(O)" "alt+c 設定(C)"; do
    keys "${m%% *}"
    menu_shot 1 "${m#* }"
    close_menus
done
keys alt+c
menu_shot 1 '設定(C)'
keys c
menu_shot 2 '文字コード(C)'
close_menus
keys alt+s
menu_shot 1 '検索(S)'
keys Up Up Up # past 移動 and 置換 at the end, to the method pop-up
keys Right
menu_shot 2 '検索方法'
close_menus
keys alt+o
menu_shot 1 'その他(O)'
keys v
menu_shot 2 'バージョン情報(V)'
close_menus
keys ctrl+Home shift+Right
keys alt+e
menu_shot 1 '編集(E)'
keys e
menu_shot 2 'テキスト形式でコピー(E)'
close_menus

# One more edit, then Alt+F X: the save question, answered No.
keys ctrl+Home 4 3
keys alt+f x
box=$(kx_wait_window '^Kestrix$')
xdotool windowactivate --sync "$box"
keys alt+n
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then fail "the window did not close"; fi
wait "$pid" || fail "exit code $?"
pid=

[ "$(cat "$work/data.bin")" = "Bello world " ] || fail "after exit: $(xxd "$work/data.bin")"
# Unicode (2) in the character-code field of the flag word; the file just
# opened heads the recent files; the rectangle is the outer one again.
status=$(sed -n 's/^"InitialStatus"=dword:\([0-9a-f]*\)$/\1/p' "$conf")
[ -n "$status" ] || fail "no InitialStatus in $(cat "$conf")"
[ $(( (0x$status >> 3) & 3 )) -eq 2 ] || fail "InitialStatus $status"
grep -qx "\"FileHistory_0\"=\"$work/data.bin\"" "$conf" || fail "recent files: $(cat "$conf")"
grep -qx '"WindowPosLeft"=dword:00000000' "$conf" || fail "left: $(grep WindowPos "$conf")"
grep -qx '"WindowPosTop"=dword:00000000' "$conf" || fail "top: $(grep WindowPos "$conf")"
grep -qx '"WindowPosRight"=dword:000002bc' "$conf" || fail "right: $(grep WindowPos "$conf")"
grep -qx '"WindowPosBottom"=dword:000001e0' "$conf" || fail "bottom: $(grep WindowPos "$conf")"
for menu in 'ファイル(F)' '編集(E)' '検索(S)' '設定(C)' 'その他(O)' '文字コード(C)' '検索方法' 'バージョン情報(V)' 'テキスト形式でコピー(E)'; do
    [ -s "$shots/menu-$menu.png" ] || fail "no picture of the menu $menu"
done
echo "main window by keys: ok"
