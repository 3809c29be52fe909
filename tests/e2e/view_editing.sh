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
# Each step waits for what it shows: the title's " *" after the first edit,
# then the status bar (caret place, selection, input mode) after each.
status=$(kx_status_region "$win")
kx_keys_title "$win" "Kestrix - $work/zeros.bin *" 4 1   # hexadecimal pane: 41
kx_keys_change "$status" 4 2                              # 42, caret at 2
kx_keys_change "$status" Tab x                            # character pane: 78
kx_keys_change "$status" y                                # 79
kx_keys_change "$status" z                                # 7A
kx_keys_change "$status" ctrl+z                           # undoes the z
kx_keys_change "$status" Home                             # back to the start
kx_keys_change "$status" shift+Right                      # selects 41
kx_keys_change "$status" shift+Right                      # and 42
kx_keys_change "$status" Delete                           # removes them
kx_keys_change "$status" Insert                           # insert mode
kx_keys_change "$status" Q                                # inserts Q at the start
xdotool key ctrl+s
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
status=$(kx_status_region "$win")
kx_keys_change "$status" Tab shift+Down
for k in shift+Right shift+Right shift+Right; do kx_keys_change "$status" "$k"; done
shot="${KESTRIX_BUILD_DIR:-$work}/view_sjis.png"
# The view paints on its own after the status bar: the picture is taken
# again until every colour is in it.
has_colours() {
    kx_screenshot "$shot"
    local colours c
    colours=$(kx_colours "$shot")
    for c in '#808080' '#800000' '#000080' '#FFFFFF'; do
        grep -qi "$c" <<<"$colours" || return 1
    done
}
kx_until has_colours || fail "colours missing from the view: $(kx_colours "$shot" | tr '\n' ' ')"
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "view editing: ok ($shot)"
