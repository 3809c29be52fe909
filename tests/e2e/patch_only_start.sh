#!/usr/bin/env bash
# Started on a patch file with direct execution on, the program shows the
# patch application window alone, its target and backup folders linked to
# the patch; a user verifies with the mouse and executes with the keys.
set -euo pipefail
KESTRIX="$1"
tool="${KESTRIX_BUILD_DIR:?}/src/patch/cli/kestrix-patch"
source "$(dirname "$0")/lib/xvfb.sh"

kx_begin
# The default flag word with direct execution of patch files.
printf '[Software\\Tarnwick\\Kestrix]\n"InitialStatus"=dword:0001ea00\n' >"$conf"

mkdir "$work/fix"
head -c 300000 /dev/urandom >"$work/app.bin"
cp "$work/app.bin" "$work/app.new"
printf 'PATCHED' | dd of="$work/app.new" bs=1 seek=1000 conv=notrunc status=none
printf '\x00' | dd of="$work/app.new" bs=1 seek=299999 conv=notrunc status=none
"$tool" make "$work/app.bin" "$work/app.new" "$work/fix/x.pat" >/dev/null
cp "$work/app.bin" "$work/fix/app.bin"
touch -d '2001-02-03 04:05:06.789' "$work/fix/app.bin"
mtime=$(stat -c %y "$work/fix/app.bin")

kx_start_x
kx_start_wm
"$KESTRIX" "$work/fix/x.pat" &
pid=$!
id=$(kx_wait_window '^パッチファイル実行$')
xdotool search --onlyvisible --name '^Kestrix' >/dev/null 2>&1 && fail "the main window showed"
# Standing alone, it keeps its minimize box (function 0x8 of the Motif hints).
functions=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -n 's/.*= *[^,]*, *\([^,]*\),.*/\1/p')
[ $((functions & 0x8)) -ne 0 ] || fail "no minimize box: $functions"

# Centred on the 1280x1024 screen (xdotool puts the client a title bar low).
eval "$(xdotool getwindowgeometry --shell "$id")"
cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
[ $((cx > 630 && cx < 650 && cy > 490 && cy < 550)) -eq 1 ] || fail "not centred: $X,$Y ${WIDTH}x$HEIGHT"

# 確認(&O) by the mouse: its client rectangle is 281, H - 28, 100 x 22.
xdotool mousemove --window "$id" 331 $((HEIGHT - 17)) click 1
kx_wait_active Kestrix
xdotool key Return
kx_wait_gone '^Kestrix$'
cmp -s "$work/fix/app.bin" "$work/app.bin" || fail "verify changed the target"

# 実行(&E) by the keys; the linked backup folder is made.
kx_wait_active パッチファイル実行
xdotool key alt+e
kx_wait_active Kestrix
xdotool key Return
kx_wait_gone '^Kestrix$'
cmp -s "$work/fix/app.bin" "$work/app.new" || fail "target not patched"
cmp -s "$work/fix/backup/app.bin" "$work/app.bin" || fail "backup differs from the original"
[ "$(stat -c %y "$work/fix/app.bin")" = "$mtime" ] || fail "modification time not kept"

# 閉じる(&C) ends the program with 0, having stored only the backup folder.
xdotool key alt+c
code=0
wait "$pid" || code=$?
pid=
[ "$code" -eq 0 ] || fail "exit code $code"
grep -q "^\"InitialPatBackupDir\"=\"$work/fix/backup\"" "$conf" || fail "backup folder not stored"
grep -q 'WindowPos' "$conf" && fail "main window settings written"
grep -q '"InitialStatus"=dword:0001ea00' "$conf" || fail "flag word changed"
echo "patch-only start: ok"

# Without the flag the patch file opens in the editor as data.
printf '[Software\\Tarnwick\\Kestrix]\n"InitialStatus"=dword:0001e800\n' >"$conf"
"$KESTRIX" "$work/fix/x.pat" &
pid=$!
kx_wait_window "^Kestrix - $work/fix/x.pat" >/dev/null
xdotool search --onlyvisible --name '^パッチファイル実行$' >/dev/null 2>&1 && fail "patch window without the flag"
echo "patch file as data: ok"
