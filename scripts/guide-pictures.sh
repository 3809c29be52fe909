#!/usr/bin/env bash
# Takes the guide's and the README's pictures of the main window from the
# real program under a private X server and window manager, so that they
# can be made again after a change: scripts/guide-pictures.sh
# The pictures go to docs/images/ (main-window*.png).
set -euo pipefail
source "$(dirname "$0")/setup.sh"
kx_install_missing "${KX_RUN_PACKAGES[@]}" libgtest-dev xvfb xauth xdotool x11-utils openbox
kx_configure -DKESTRIX_BUILD_TESTS=ON
cmake --build "$KX_BUILD" -j"$KX_JOBS" --target kestrix kx_screen_grab
KESTRIX="$KX_BUILD/src/kestrix"
export KESTRIX_BUILD_DIR="$KX_BUILD"
source "$KX_ROOT/tests/e2e/lib/xvfb.sh"
images="$KX_ROOT/docs/images"

kx_begin
export XDG_DATA_HOME="$work/data"
# A window of a known size at the screen's corner.
printf '[Software\\Tarnwick\\Kestrix]\n"WindowPosLeft"=dword:00000000\n"WindowPosTop"=dword:00000000\n"WindowPosRight"=dword:00000300\n"WindowPosBottom"=dword:00000190\n' >"$conf"

# A small save file of a game: a binary header, then Shift-JIS text.
# A fixed folder, so that the title reads the same each time.
folder=/tmp/kestrix-guide
rm -rf "$folder"
mkdir -p "$folder"
sample="$folder/save01.dat"
{
    printf 'KXSV\x01\x00\x02\x00\x40\x00\x00\x00\xa0\x86\x01\x00'
    printf '主人公：ケストリクス　所持金：１２３４５円　' | iconv -f UTF-8 -t CP932
    printf 'Lv 42 \x00\x00'
    printf '場所：はじまりの村（宿屋）　次の目的地：北の塔　' | iconv -f UTF-8 -t CP932
    printf '\x00\x01\x02\x03\x10\x20\x30\x40'
    printf '仲間：ミナ、ソウタ、ハル　' | iconv -f UTF-8 -t CP932
    head -c 40 /dev/zero
} >"$sample"

kx_start_x
kx_start_wm
"$KESTRIX" "$sample" &
pid=$!
win=$(kx_wait_window "Kestrix - $sample")
xdotool windowfocus --sync "$win"
sleep 0.5
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }

# The search box holds "Lv"; Enter finds it, and the hit is the selection.
keys ctrl+f
xdotool type --delay 60 'Lv'
keys Return
# Then the selection is widened over two more rows, as a user would with
# Shift and the arrows.
keys shift+Down shift+Down
sleep 0.5
kx_window_shot "$win" "$images/main-window.png"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
rm -rf "$folder"
echo "pictures in $images: main-window.png"
