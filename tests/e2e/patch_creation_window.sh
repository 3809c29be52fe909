#!/usr/bin/env bash
# A user makes a patch in the creation window with keys and the file dialog,
# gets the same patch as the command-line tool makes, and stops a long
# creation with キャンセル(&C) and Yes: it stops at once, without a message.
set -euo pipefail
driver="${KESTRIX_BUILD_DIR:?}/tests/kestrix_patch_window_driver"
tool="$KESTRIX_BUILD_DIR/src/patch/cli/kestrix-patch"
source "$(dirname "$0")/lib/xvfb.sh"

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; kx_stop_wm; kx_stop_x; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export XDG_CONFIG_HOME="$work/config"

# A real program and a copy with two runs of bytes changed.
cp /usr/bin/sdiff "$work/prog"
cp "$work/prog" "$work/prog.new"
printf 'KESTRIX' | dd of="$work/prog.new" bs=1 seek=100 conv=notrunc status=none
printf '\x90\x90' | dd of="$work/prog.new" bs=1 seek=4000 conv=notrunc status=none
"$tool" make "$work/prog" "$work/prog.new" "$work/expected.pat" >/dev/null

kx_start_x
kx_start_wm
"$driver" &
pid=$!
kx_wait_window '^パッチファイル作成$' >/dev/null
kx_wait_active パッチファイル作成

# The before file through "参照..." (it has the focus): the dialog takes the
# typed name; the patch name follows it. The after file is typed.
xdotool key space
kx_wait_active '書き換え前のファイル(パッチ前)'
xdotool type --delay 5 "$work/prog"
xdotool key Return
kx_wait_active パッチファイル作成
xdotool key alt+n
xdotool type --delay 5 "$work/prog.new"

# プレビュー(&R), then 作成(&M): each ends with its completion notice.
xdotool key alt+r
kx_wait_active Kestrix
xdotool key Return
kx_wait_active パッチファイル作成
[ -e "$work/prog.pat" ] && fail "the preview wrote a patch"
xdotool key alt+m
kx_wait_active Kestrix
xdotool key Return
kx_wait_active パッチファイル作成
cmp -s "$work/prog.pat" "$work/expected.pat" || fail "the window's patch differs from the tool's"

# A 512 MiB pair differing in one byte of every 4 KiB.
printf '\001' >"$work/block"
truncate -s 4096 "$work/block"
for _ in $(seq 1 8); do cat "$work/block" "$work/block" >"$work/block2"; mv "$work/block2" "$work/block"; done
for _ in $(seq 1 512); do cat "$work/block"; done >"$work/big.new"
truncate -s 512M "$work/big"
full=$((512 * 256 * 17)) # the lines of a run to the end

xdotool key alt+o ctrl+a
xdotool type --delay 5 "$work/big"
xdotool key alt+n ctrl+a
xdotool type --delay 5 "$work/big.new"
xdotool key alt+p ctrl+a
xdotool type --delay 5 "$work/big.pat"
xdotool key alt+m alt+c
kx_wait_active Kestrix
xdotool key y
kx_wait_window '^パッチファイル作成$' >/dev/null
xdotool search --onlyvisible --name '^Kestrix$' >/dev/null 2>&1 && fail "a message after the cancel"
size=$(stat -c %s "$work/big.pat")
head -c 20 "$work/big.pat" | grep -q '^\*== TARGET_FILE' || fail "no header in the cancelled patch"
echo "cancelled patch: $size of more than $full bytes"
[ "$size" -lt "$full" ] || fail "the creation ran to its end ($size bytes)"

# 閉じる(&C) closes the window.
xdotool key alt+c
code=0
wait "$pid" || code=$?
pid=
[ "$code" -eq 0 ] || fail "exit code $code"
echo "creation window: ok"
