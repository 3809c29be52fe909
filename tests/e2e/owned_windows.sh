#!/usr/bin/env bash
# The windows the main window owns stay above it: with a patch window or the
# properties window open, a click on the (blocked) main window leaves the
# owned window on top of the stacking order. The owned patch windows ask for
# no minimize box, and minimizing one takes its owner along, so the blocked
# main window is never left alone on screen. The properties window is
# centred by its whole frame.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"

kx_begin
kx_start_x
kx_start_wm
printf 'doc' >"$work/doc.bin"
"$KESTRIX" "$work/doc.bin" &
pid=$!
main=$(kx_wait_window "^Kestrix - $work/doc.bin\$")
xdotool windowactivate --sync "$main"

# The stacking order from the bottom up, as decimal ids.
stacking() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g' | xargs -n1 printf '%d\n'
}
# 1 when the first window is stacked above the second.
above() {
    local order a b
    order=$(stacking)
    a=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
    b=$(grep -nx "$2" <<<"$order" | cut -d: -f1)
    [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ]
}
# The functions word of the Motif hints (their second number).
motif_functions() {
    xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *[^,]*, *\([^,]*\),.*/\1/p'
}
# Whether the window manager shows the window as minimized.
iconic() { xprop -id "$1" WM_STATE | grep -q 'window state: Iconic'; }
click_menu_bar() {
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + 20)) $((Y + 10)) click 1
    sleep 0.5 # what the click does not do can only be seen after a pause
    xdotool key Escape # a menu the click may have opened on a window that was not blocked
}

for entry in "m:パッチファイル作成" "e:パッチファイル実行"; do
    key=${entry%%:*} title=${entry#*:}
    xdotool windowactivate --sync "$main"
    xdotool key --delay 80 alt+f "$key"
    owned=$(kx_wait_window "^$title\$")
    kx_wait_active "$title"
    xprop -id "$owned" WM_TRANSIENT_FOR | grep -q "# $(printf '0x%x' "$main")" || fail "$title is not transient for the main window"
    click_menu_bar
    above "$owned" "$main" || fail "$title went behind the main window: $(stacking | tr '\n' ' ')"
    # No minimize function (0x8) in the hints.
    [ $(($(motif_functions "$owned") & 0x8)) -eq 0 ] || fail "$title asks for a minimize box"
    # A window manager that offers minimizing anyway takes the owner along.
    xdotool windowminimize "$owned"
    kx_until iconic "$main" || fail "minimizing $title left the main window alone"
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowmap "$main"
    xdotool windowactivate "$owned" 2>/dev/null || true
    kx_wait_active "$title"
    xdotool key alt+c
    kx_wait_gone "^$title\$"
    echo "$title stays above its owner: ok"
done

xdotool windowactivate --sync "$main"
xdotool key alt+Return
props=$(kx_wait_window '^プロパティ$')
click_menu_bar
above "$props" "$main" || fail "the properties window went behind the main window"
echo "properties window stays above its owner: ok"

# The whole window, frame and caption included, is centred on the screen.
read -r x y w h < <(kx_window_rect "$props")
read -r fl fr ft fb < <(xprop -id "$props" _NET_FRAME_EXTENTS | sed -n 's/.*= //; s/,//gp')
[ $((ft > 0)) -eq 1 ] || fail "no frame round the properties window"
fw=$((w + fl + fr)) fh=$((h + ft + fb))
[ "$((x - fl)),$((y - ft))" = "$(((1280 - fw) / 2)),$(((1024 - fh) / 2))" ] ||
    fail "the properties frame ${fw}x$fh at $((x - fl)),$((y - ft)), not centred"
echo "properties window centred by its frame: ok"
