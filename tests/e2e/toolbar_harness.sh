#!/usr/bin/env bash
# Drives the toolbar strip, its drop-down menus, the properties window and a
# drop of files under a private X server with a window manager, as a user
# would with the mouse and keys, in the harness window that holds them.
# Screenshots land in $KESTRIX_BUILD_DIR/screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/xvfb.sh"
TOOLS="${KESTRIX_BUILD_DIR:?}/tests/e2e/tools"
SHOTS="$KESTRIX_BUILD_DIR/screenshots"
mkdir -p "$SHOTS"

work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    kx_stop_x
    rm -rf "$work"
}
trap cleanup EXIT
kx_start_x
# Windows mapped before the window manager runs are not always framed.
openbox --startup "touch $work/wm-ready" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [ -e "$work/wm-ready" ] && break; sleep 0.1; done
[ -e "$work/wm-ready" ] || { echo "no window manager" >&2; exit 1; }

step() { echo "-- $*" >&2; }
fail() {
    echo "FAIL: $*" >&2
    echo "--- harness said:" >&2
    cat "$work/out" "$work/drag" >&2 2>/dev/null || true
    "$TOOLS/kx_screen_grab" "$SHOTS/failure.png" || true
    exit 1
}
# Waits up to 10 s for a line matching the pattern in the harness's output.
wait_line() {
    for _ in $(seq 1 100); do
        grep -qE "$1" "$work/out" && return 0
        sleep 0.1
    done
    fail "no line '$1'"
}
count() { grep -cE "$1" "$work/out" || true; }
# Waits up to 5 s for the number of lines matching a pattern to reach n.
wait_count() {
    for _ in $(seq 1 50); do
        [ "$(count "$1")" -eq "$2" ] && return 0
        sleep 0.1
    done
    fail "$3"
}
pixel() { "$TOOLS/kx_screen_grab" --pixel "$1" "$2"; }
# The colour at a point once it has settled to the expected one (painting is
# asynchronous), or a failure naming what was there.
expect_pixel() {
    local got=""
    for _ in $(seq 1 30); do
        got=$(pixel "$1" "$2")
        [ "$got" = "$3" ] && return 0
        sleep 0.1
    done
    fail "$4: pixel $1,$2 is $got, not $3"
}
shot() { "$TOOLS/kx_screen_grab" "$SHOTS/$1.png" "$2" "$3" "$4" "$5"; }

start_harness() {
    : >"$work/out"
    KX_HARNESS_TRACE=${KX_HARNESS_TRACE:-} "$TOOLS/kx_toolbar_harness" "$@" >"$work/out" 2>"$work/err" &
    harness=$!
    pids+=($harness)
    win=$(kx_wait_window kx-toolbar-harness)
    # Tooltips show for the active window only.
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    wait_line '^strip '
    # The window manager moves the window once it has framed it.
    wait_line '^strip [0-9]+ [0-9]+ 640$'
    sleep 0.3
    read -r _ SX SY SW < <(grep '^strip ' "$work/out" | tail -n1)
}
# Screen point of a spot inside button i's rectangle, from the strip origin.
left_of=(8 33 66 91 124 149 174 207)
button_x() {
    if [ "$1" -le 7 ]; then echo $((SX + ${left_of[$1]} + 12)); else
        local s=$((SW - 106)); [ $s -lt 343 ] && s=343
        local off=(0 25 58); echo $((SX + s + ${off[$(($1 - 8))]} + 12)); fi
}
button_y=0

printf 'Hello' >"$work/doc.bin"
start_harness "$work/doc.bin"
button_y=$((SY + 14))
WHITE='#ffffff' DARK='#808080' LIGHT='#c0c0c0'
shot toolbar-normal "$SX" $((SY - 40)) 660 70

step hover
# Hover raises the button; the tooltip brings the command's help.
xdotool mousemove "$(button_x 0)" "$button_y"
expect_pixel $((SX + 8)) $((SY + 4)) "$WHITE" "hovered button 0 raised"
expect_pixel $((SX + 32)) $((SY + 24)) "$DARK" "hovered button 0 raised"
wait_line '^help 40004$'
shot toolbar-hovered "$SX" $((SY - 40)) 660 90
# Leaving upward over the menu bar: flat again without a move on the strip.
xdotool mousemove "$(button_x 0)" $((SY - 12))
expect_pixel $((SX + 8)) $((SY + 4)) "$LIGHT" "button 0 flat after leaving upward"
wait_line "^helptext ' '$"

step press
# Press, move off, release elsewhere: nothing. Back on before release: sent.
xdotool mousemove "$(button_x 1)" "$button_y" mousedown 1
expect_pixel $((SX + 33)) $((SY + 4)) "$DARK" "pressed button 1 sunken"
shot toolbar-pressed "$SX" $((SY - 40)) 660 70
xdotool mousemove 420 "$button_y"
expect_pixel $((SX + 33)) $((SY + 4)) "$LIGHT" "button 1 flat once the mouse left it"
xdotool mouseup 1
sleep 0.3
[ "$(count '^command')" -eq 0 ] || fail "a release elsewhere sent a command"
xdotool mousemove "$(button_x 1)" "$button_y" mousedown 1
xdotool mousemove 420 "$button_y"
sleep 0.2
xdotool mousemove "$(button_x 1)" "$button_y"
expect_pixel $((SX + 33)) $((SY + 4)) "$DARK" "button 1 sunken again"
xdotool mouseup 1
wait_line '^command 40005$'
xdotool click 1
wait_line '^command 40005$'
[ "$(count '^command 40005$')" -eq 2 ] || fail "a plain click did not send once"

step disabled
# A disabled button stays flat and sends nothing; copy was enabled and sends.
xdotool mousemove "$(button_x 2)" "$button_y"
sleep 0.3
expect_pixel $((SX + 66)) $((SY + 4)) "$LIGHT" "disabled button 2 never raised"
xdotool click 1
sleep 0.3
[ "$(count '^command 40006')" -eq 0 ] || fail "a disabled button sent its command"
xdotool mousemove "$(button_x 5)" "$button_y" click 1
wait_line '^command 40009$'

step search method menu
# The search-method drop-down: opens under the button, an item chosen by key
# changes the picture; a click on the button while its menu is open closes it
# for good, and the next click opens it again.
xdotool mousemove "$(button_x 7)" "$button_y" click 1
wait_line '^shown 7 '
read -r _ _ MX MY _ _ < <(grep '^shown 7 ' "$work/out" | tail -n1)
[ "$MX" -eq $((SX + 207)) ] && [ "$MY" -eq $((SY + 25)) ] || fail "method menu at $MX,$MY"
sleep 0.3
shot toolbar-dropdown-method "$SX" $((SY - 40)) 660 170
before=$("$TOOLS/kx_screen_grab" "$work/before.png" $((SX + 211)) $((SY + 8)) 61 14 && md5sum <"$work/before.png")
xdotool key Down Down Down Return
wait_line '^menu 40029$'
sleep 0.3
after=$("$TOOLS/kx_screen_grab" "$work/after.png" $((SX + 211)) $((SY + 8)) 61 14 && md5sum <"$work/after.png")
[ "$before" != "$after" ] || fail "the method picture did not change"
xdotool click 1
wait_count '^shown 7 ' 2 "a click did not open the menu again"
sleep 0.3
xdotool click 1
wait_count '^hidden 7 ' 2 "clicking the button did not close its menu"
sleep 0.5
[ "$(count '^shown 7 ')" -eq 2 ] || fail "the click that closed the menu opened it again"
xdotool click 1
wait_count '^shown 7 ' 3 "the next click did not open the menu"
xdotool key Escape
wait_count '^hidden 7 ' 3 "Escape did not close the menu"

step character code menu
# The character-code drop-down near the screen's right edge opens right-aligned.
win=$(xdotool search --onlyvisible --name kx-toolbar-harness | head -n1)
xdotool windowmove "$win" $((1280 - 660)) 200
for _ in $(seq 1 50); do
    read -r _ SX SY SW < <(grep '^strip ' "$work/out" | tail -n1)
    [ "$SX" -gt 600 ] && break
    sleep 0.1
done
button_y=$((SY + 14))
xdotool mousemove "$(button_x 10)" "$button_y" click 1
wait_line '^shown 10 '
read -r _ _ MX MY MW _ < <(grep '^shown 10 ' "$work/out" | tail -n1)
s=$((SW - 106))
right=$((SX + s + 58 + 39))
[ $((MX + MW)) -eq "$right" ] || fail "code menu ends at $((MX + MW)), button at $right"
sleep 0.3
shot toolbar-dropdown-charcode $((SX + SW - 330)) $((SY - 40)) 330 150
xdotool key Down Return
wait_line '^menu 40017$'

step properties
# Properties: Alt+E, O and Alt+Enter open them; Alt+F4 closes them.
xdotool mousemove $((SX + 300)) $((SY + 120))
for keys in "alt+e o" "alt+Return"; do
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    # shellcheck disable=SC2086
    xdotool key $keys
    props=$(kx_wait_window 'プロパティ')
    sleep 0.4
    if [ "$keys" = "alt+Return" ]; then
        eval "$(xdotool getwindowgeometry --shell "$props")"
        shot properties-file $((X - 10)) $((Y - 30)) 440 175
    fi
    xdotool key alt+F4
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name 'プロパティ' >/dev/null 2>&1 || break
        sleep 0.1
    done
    ! xdotool search --onlyvisible --name 'プロパティ' >/dev/null 2>&1 || fail "properties did not close"
done

step drops
# Drops: one file, then three (only the first opens).
printf 'one' >"$work/one.bin"
printf 'two' >"$work/two.bin"
printf 'three' >"$work/three.bin"
drag() {
    : >"$work/drag"
    "$TOOLS/kx_drag_source" "$@" >"$work/drag" 2>&1 &
    local src=$!
    pids+=($src)
    for _ in $(seq 1 100); do grep -q ready "$work/drag" && break; sleep 0.1; done
    local id
    id=$(kx_wait_window kx-drag-source)
    xdotool windowmove --sync "$id" 100 700 2>/dev/null || true
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove --sync $((X + 60)) $((Y + 60))
    sleep 0.2
    xdotool mousedown 1
    for i in $(seq 1 12); do
        xdotool mousemove $((X + 60 + i * 40)) $((Y + 60 - i * 30))
        sleep 0.05
    done
    for i in $(seq 0 5); do
        xdotool mousemove $((SX + 300 + i * 4)) $((SY + 150))
        sleep 0.1
    done
    xdotool mouseup 1
    for _ in $(seq 1 100); do grep -qE 'dropped|refused' "$work/drag" && break; sleep 0.1; done
    grep -q dropped "$work/drag" || fail "the drop was refused"
    kill "$src" 2>/dev/null || true
    wait "$src" 2>/dev/null || true
}
drag "$work/one.bin"
wait_line "^loaded $work/one.bin$"
drag "$work/two.bin" "$work/three.bin" "$work/one.bin"
wait_line "^loaded $work/two.bin$"
[ "$(count '^loaded ')" -eq 2 ] || fail "a drop of three opened more than one"
kill "$harness"

step untitled properties
# An untitled document's properties.
start_harness
xdotool mousemove $((SX + 300)) $((SY + 120))
win=$(xdotool search --onlyvisible --name kx-toolbar-harness | head -n1)
xdotool key alt+Return
props=$(kx_wait_window 'プロパティ')
sleep 0.4
eval "$(xdotool getwindowgeometry --shell "$props")"
shot properties-untitled $((X - 10)) $((Y - 30)) 440 175
xdotool key alt+F4
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name 'プロパティ' >/dev/null 2>&1 || break
    sleep 0.1
done
! xdotool search --onlyvisible --name 'プロパティ' >/dev/null 2>&1 || fail "untitled properties did not close"
echo "toolbar harness: ok"
