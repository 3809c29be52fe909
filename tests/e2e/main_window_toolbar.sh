#!/usr/bin/env bash
# The real main window under a window manager, used with the mouse and keys:
# the toolbar's hover, press and release, a disabled button, both drop-down
# menus changing their pictures, a click on another button while a menu is
# open acting at once, the properties of an untitled document and
# of a file (Alt+E O, Alt+Enter, closed with Alt+F4), the "Open with" entry
# checked by desktop-file-validate, drops of one and of three files, and the
# deletion of the settings ending the program without writing them back.
# Pictures land in $KESTRIX_BUILD_DIR/e2e-shots/main_window_toolbar.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"
TOOLS="${KESTRIX_BUILD_DIR:?}/tests/e2e/tools"

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    kx_stop_x
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="${XDG_DATA_HOME:-$work/data}"
rm -rf "$XDG_DATA_HOME"
conf="$XDG_CONFIG_HOME/Tarnwick/Kestrix.conf"
mkdir -p "$(dirname "$conf")"
shots="$KESTRIX_BUILD_DIR/e2e-shots/main_window_toolbar"
rm -rf "$shots"
mkdir -p "$shots"
printf '[Software\\Tarnwick\\Kestrix]\n"WindowPosLeft"=dword:00000000\n"WindowPosTop"=dword:00000000\n"WindowPosRight"=dword:000002bc\n"WindowPosBottom"=dword:000001e0\n' >"$conf"
printf 'Hello' >"$work/one.bin"
printf 'two' >"$work/two.bin"
printf 'three' >"$work/three.bin"

fail() {
    echo "FAIL: $*" >&2
    kx_screenshot "$shots/failure.png" || true
    exit 1
}
step() { echo "-- $*" >&2; }
title() { xdotool getwindowname "$win" 2>/dev/null || true; }
wait_title() { kx_until kx_title_is "$win" "$1" || fail "title '$(title)', not '$1'"; }
expect_pixel() { kx_wait_pixel "$1" "$2" "$3" || fail "$4"; }
region_sum() { kx_screenshot "$work/region.png" "$@" && md5sum <"$work/region.png"; }
wait_popups() {
    for _ in $(seq 1 50); do
        [ "$(kx_popup_count kestrix)" -eq "$1" ] && return 0
        sleep 0.1
    done
    fail "$2 ($(kx_popup_count kestrix) pop-ups open)"
}
wait_gone() { kx_wait_gone "$1" || fail "$2"; }

kx_start_x
kx_start_wm
"$KESTRIX" &
pid=$!
pids+=("$pid")
win=$(kx_wait_window '^Kestrix$')
xdotool windowactivate --sync "$win"

# The strip's origin on the screen: its dark grey line over a white one,
# the first such pair below the client's top.
CX=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
CY=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
CW=$(xwininfo -id "$win" | sed -n 's/^ *Width: *//p')
SX=$CX
SY=
for _ in $(seq 1 50); do
    mapfile -t column < <(kx_screen_grab --column $((CX + 2)) "$CY" 60)
    for i in $(seq 0 58); do
        if [ "${column[$i]}" = "#808080" ] && [ "${column[$((i + 1))]}" = "#ffffff" ]; then
            SY=$((CY + i))
            break 2
        fi
    done
    sleep 0.1
done
[ -n "$SY" ] || fail "no toolbar strip below $CX,$CY"
WHITE='#ffffff' DARK='#808080' LIGHT='#c0c0c0'
left_of=(8 33 66 91 124 149 174 207)
right_start=$((CW - 106))
[ "$right_start" -lt 343 ] && right_start=343
button_left() {
    if [ "$1" -le 7 ]; then echo $((SX + ${left_of[$1]})); else
        local off=(0 25 58); echo $((SX + right_start + ${off[$(($1 - 8))]})); fi
}
button_y=$((SY + 14))
strip_shot() { kx_screenshot "$shots/$1.png" "$SX" "$SY" "$CW" "${2:-27}"; }
# A button's top-left corner: white raised, dark grey sunken, light grey flat.
corner() { expect_pixel "$(button_left "$1")" $((SY + 4)) "$2" "$3"; }

step untitled properties
# An untitled document: every button that can be disabled is.
strip_shot toolbar-disabled
xdotool key alt+Return
props=$(kx_wait_window '^プロパティ$')
sleep 0.3 # its first paint
kx_window_shot "$props" "$shots/properties-untitled.png"
xdotool key alt+F4
wait_gone '^プロパティ$' "the untitled properties did not close"

# Drops with our drag source: pressed on, dragged over the window, released.
drag() {
    : >"$work/drag"
    "$TOOLS/kx_drag_source" "$@" >"$work/drag" 2>&1 &
    local src=$!
    pids+=("$src")
    for _ in $(seq 1 100); do grep -q ready "$work/drag" && break; sleep 0.1; done
    local id
    id=$(kx_wait_window kx-drag-source)
    xdotool windowmove --sync "$id" 100 700 2>/dev/null || true
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove --sync $((X + 60)) $((Y + 60))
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
    grep -q dropped "$work/drag" || fail "the drop was refused: $(cat "$work/drag")"
    kill "$src" 2>/dev/null || true
    wait "$src" 2>/dev/null || true
}

step drop one file
drag "$work/one.bin"
wait_title "Kestrix - $work/one.bin"
kx_wait_active "Kestrix - $work/one.bin" || fail "the window was not activated by the drop"

step file properties
for keys in "alt+e o" "alt+Return"; do
    # shellcheck disable=SC2086
    xdotool key --delay 80 $keys
    props=$(kx_wait_window '^プロパティ$')
    if [ "$keys" = "alt+Return" ]; then
        sleep 0.3 # its first paint
        kx_window_shot "$props" "$shots/properties-file.png"
    fi
    xdotool key alt+F4
    wait_gone '^プロパティ$' "the properties opened by $keys did not close"
    kx_wait_active "Kestrix - $work/one.bin" || fail "the main window did not get back the focus"
done

step hover
xdotool mousemove $(($(button_left 0) + 12)) "$button_y"
corner 0 "$WHITE" "the hovered open button is not raised"
expect_pixel $(($(button_left 0) + 24)) $((SY + 24)) "$DARK" "the hovered open button is not raised"
wait_popups 1 "no tooltip over the open button"
sleep 0.3 # the tooltip's first paint
kx_screenshot "$shots/toolbar-hovered.png" "$SX" "$SY" "$CW" 60
# Leaving upward over the menu bar: flat again without a move on the strip.
xdotool mousemove $(($(button_left 0) + 12)) $((SY - 10))
corner 0 "$LIGHT" "the open button stayed raised after the mouse left"

step disabled
# Undo is disabled in an unchanged document: never raised, clicks do nothing.
xdotool mousemove $(($(button_left 2) + 12)) "$button_y"
sleep 0.3 # a raised frame would be drawn at once
corner 2 "$LIGHT" "the disabled undo button was raised"
xdotool click 1
sleep 0.3 # a click that ran the command would change the title at once
[ "$(title)" = "Kestrix - $work/one.bin" ] || fail "a disabled button did something: $(title)"

step press and release
xdotool mousemove $((SX + 300)) $((SY + 150)) click 1
kx_keys_title "$win" "Kestrix - $work/one.bin *" 6
# Undo is enabled now: the strip differs from the untitled one.
disabled_sum=$(md5sum <"$shots/toolbar-disabled.png")
for _ in $(seq 1 50); do
    strip_shot toolbar-normal
    [ "$(md5sum <"$shots/toolbar-normal.png")" != "$disabled_sum" ] && break
    sleep 0.1
done
[ "$(md5sum <"$shots/toolbar-normal.png")" != "$disabled_sum" ] || fail "the undo button was not enabled"
xdotool mousemove $(($(button_left 2) + 12)) "$button_y" mousedown 1
corner 2 "$DARK" "the pressed undo button is not sunken"
strip_shot toolbar-pressed
xdotool mousemove $((SX + 300)) $((SY + 150))
corner 2 "$LIGHT" "the undo button stayed sunken after the mouse left it"
xdotool mouseup 1
sleep 0.5 # a release that ran the command would change the title at once
[ "$(title)" = "Kestrix - $work/one.bin *" ] || fail "a release off the button undid"
# (The toolbar reads the pointer when it takes the press, as a user leaves
# it there for at least that long.)
xdotool mousemove $(($(button_left 2) + 12)) "$button_y" mousedown 1
corner 2 "$DARK" "the pressed undo button is not sunken"
xdotool mousemove $((SX + 300)) $((SY + 150))
corner 2 "$LIGHT" "the undo button stayed sunken after the mouse left it"
xdotool mousemove $(($(button_left 2) + 12)) "$button_y"
corner 2 "$DARK" "the undo button is not sunken again"
xdotool mouseup 1
wait_title "Kestrix - $work/one.bin"
# The redo button was enabled by the undo: a click redoes.
xdotool mousemove $(($(button_left 3) + 12)) "$button_y" click 1
wait_title "Kestrix - $work/one.bin *"

step search method drop-down
method_picture() { region_sum $(($(button_left 7) + 4)) $((SY + 8)) 61 14; }
before=$(method_picture)
xdotool mousemove $(($(button_left 7) + 12)) "$button_y" click 1
wait_popups 1 "the search-method menu did not open"
# Left-aligned under the button, one pixel below it.
read -r PX PY _ _ < <(kx_popup_geometry kestrix)
[ "$PX,$PY" = "$(button_left 7),$((SY + 25))" ] || fail "the method menu at $PX,$PY"
sleep 0.3 # the menu's first paint
kx_screenshot "$shots/toolbar-dropdown-method.png" "$SX" "$SY" "$CW" 120
xdotool key Down Down Down Return
wait_popups 0 "the search-method menu did not close"
for _ in $(seq 1 50); do [ "$(method_picture)" != "$before" ] && break; sleep 0.1; done
[ "$(method_picture)" != "$before" ] || fail "the search-method picture did not change"
# A click on the button closes its open menu and does not open it again.
xdotool click 1
wait_popups 1 "a click did not open the menu again"
xdotool click 1
wait_popups 0 "a click on the button did not close its menu"
sleep 0.5 # a menu opened again would show by now
[ "$(kx_popup_count kestrix)" -eq 0 ] || fail "the click that closed the menu opened it again"
xdotool click 1
wait_popups 1 "the next click did not open the menu"
xdotool key Escape
wait_popups 0 "Escape did not close the menu"

step character code drop-down
# Near the screen's right edge the menu is right-aligned with the button.
xdotool windowmove "$win" $((1280 - CW - 2)) 0
for _ in $(seq 1 50); do
    NX=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
    [ "$NX" != "$CX" ] && break
    sleep 0.1
done
[ "$NX" != "$CX" ] || fail "the window did not move"
SY=$((SY + $(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p') - CY))
SX=$((SX + NX - CX))
button_y=$((SY + 14))
code_picture() { region_sum $(($(button_left 10) + 4)) $((SY + 8)) 33 14; }
code_picture_changed() { [ "$(code_picture)" != "$before" ]; }
before=$(code_picture)
xdotool mousemove $(($(button_left 10) + 12)) "$button_y" click 1
wait_popups 1 "the character-code menu did not open"
read -r PX PY PW _ < <(kx_popup_geometry kestrix)
[ $((PX + PW)) -eq $(($(button_left 10) + 39)) ] || fail "the code menu ends at $((PX + PW)), not at the button's right edge"
[ "$PY" -eq $((SY + 25)) ] || fail "the code menu at y $PY"
sleep 0.3 # the menu's first paint
kx_screenshot "$shots/toolbar-dropdown-charcode.png" $((SX + CW - 330)) "$SY" 330 160
xdotool key Down Return
wait_popups 0 "the character-code menu did not close"
kx_until code_picture_changed || fail "the character-code picture did not change"

step a click on another button while a menu is open
# The click that closes the character-code menu opens the search-method one.
xdotool mousemove $(($(button_left 10) + 12)) "$button_y" click 1
wait_popups 1 "the character-code menu did not open again"
xdotool mousemove $(($(button_left 7) + 12)) "$button_y" click 1
# Sets PX to the left edge of the pop-up shown now.
popup_at() {
    read -r PX _ _ _ < <(kx_popup_geometry kestrix) || PX=
    [ "$PX" = "$1" ]
}
kx_until popup_at "$(button_left 7)" || fail "a click on the search-method button did not open its menu (pop-up at ${PX:-none})"
# With a menu open, a click on 開く opens the file dialog at once.
xdotool mousemove $(($(button_left 0) + 12)) "$button_y" click 1
wait_popups 0 "the search-method menu did not close"
# The dialog: a window of the program beside the main window, not a pop-up.
dialog_window() {
    local id
    for id in $(xdotool search --onlyvisible --classname kestrix 2>/dev/null); do
        [ "$id" = "$win" ] && continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: no' && echo "$id" && return 0
    done
    return 1
}
find_dialog() { dialog=$(dialog_window); }
dialog_closed() { ! dialog_window >/dev/null; }
dialog=
kx_until -t 20 find_dialog || fail "a click on the open button with a menu open opened no dialog"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key Escape
kx_until -t 20 dialog_closed || fail "the file dialog did not close"
xdotool mousemove $((SX + 300)) $((SY + 150))

step desktop entry
entry="$XDG_DATA_HOME/applications/Kestrix.desktop"
xdotool key --delay 80 alt+c s
box=$(kx_wait_window '^Kestrix$')
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key alt+y
for _ in $(seq 1 100); do [ -s "$entry" ] && break; sleep 0.1; done
[ -s "$entry" ] || fail "no desktop entry at $entry"
box=$(kx_wait_window '^Kestrix$')
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
kx_wait_gone '^Kestrix$' || fail "the message did not close"
desktop-file-validate "$entry" || fail "desktop-file-validate refused the entry"
grep -q "^Exec=.*$(basename "$KESTRIX") %f$" "$entry" || fail "Exec: $(grep ^Exec "$entry")"

step drop three files
# The document is modified: the save question comes first (No), then the
# first of the three opens.
kx_wait_active "Kestrix - $work/one.bin *" || fail "the main window lost the focus"
drag "$work/two.bin" "$work/three.bin" "$work/one.bin"
box=$(kx_wait_window '^Kestrix$')
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key alt+n
wait_title "Kestrix - $work/two.bin"
[ "$(cat "$work/one.bin")" = "Hello" ] || fail "the answer No saved"

step delete settings
[ -s "$conf" ] || fail "no settings file before the deletion"
xdotool key --delay 80 alt+o r
box=$(kx_wait_window '^Kestrix$')
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key alt+y
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "the window did not close"; fi
wait "$pid" || fail "exit code $?"
[ ! -e "$conf" ] || fail "the settings file is still there: $(cat "$conf")"
[ ! -e "$XDG_CONFIG_HOME/Tarnwick" ] || fail "the empty Tarnwick folder is still there"
echo "main window toolbar and desktop: ok"
