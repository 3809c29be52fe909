#!/usr/bin/env bash
# The patch windows opened from the editor's File menu with the keys: a user
# makes a patch of two real programs (the before file through "参照...",
# the after file typed), previews it, creates it, gets the same patch as the
# command-line tool; stops a long creation with キャンセル(&C) and Yes; then
# verifies and executes it in the application window with a backup. With
# direct execution on, a patch file chosen in the editor's Open dialog opens
# the application window with its path.
set -euo pipefail
KESTRIX="$1"
tool="${KESTRIX_BUILD_DIR:?}/src/patch/cli/kestrix-patch"
source "$(dirname "$0")/lib/xvfb.sh"

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; kx_stop_x; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    kx_screenshot "$shots/failure.png" || true
    exit 1
}
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME="$work/config"
shots="$KESTRIX_BUILD_DIR/e2e-shots/patch_windows"
rm -rf "$shots"
mkdir -p "$shots"
# Waits for the message box (its caption is the program's name), answers it
# with a key and waits until it has gone.
# (The next box may follow at once: the one answered is waited for.)
answer() {
    kx_wait_active Kestrix || fail "no message box"
    local box
    box=$(xdotool getactivewindow)
    xdotool key "$1"
    for _ in $(seq 1 100); do
        xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.1
    done
    fail "the message box stayed"
}
window_shot() {
    local id
    id=$(kx_wait_window "^$1\$")
    sleep 0.3 # its first paint
    kx_window_shot "$id" "$shots/$2.png"
}

# Two real programs; the patch turns the one into the other.
mkdir "$work/fix" "$work/target"
cp /usr/bin/sdiff "$work/prog"
cp /usr/bin/diff3 "$work/prog.new"
"$tool" make --yes "$work/prog" "$work/prog.new" "$work/expected.pat" >/dev/null

kx_start_x
kx_start_wm
# A document open, so that only message boxes are called plain "Kestrix".
printf 'doc' >"$work/doc.bin"
editor="Kestrix - $work/doc.bin"
"$KESTRIX" "$work/doc.bin" &
pid=$!
win=$(kx_wait_window "^$editor\$")
xdotool windowactivate --sync "$win"

# File menu, パッチファイル作成(&M)...: the window over the editor, "参照..."
# with the focus.
xdotool key --delay 80 alt+f m
kx_wait_active パッチファイル作成 || fail "no creation window"
xdotool key space
kx_wait_active '書き換え前のファイル(パッチ前)' || fail "no file chooser"
xdotool type --delay 5 "$work/prog"
xdotool key Return
# Keys reach the window only once the chooser has gone for the program too.
kx_wait_gone '^書き換え前のファイル\(パッチ前\)$' || fail "the chooser did not close"
kx_wait_active パッチファイル作成 || fail "the creation window did not get back the focus"
# The open document is taken as the after content: the mouse unticks that.
# Its after field turns white once it takes a name.
make=$(kx_wait_window '^パッチファイル作成$')
MX=$(xwininfo -id "$make" | sed -n 's/.*Absolute upper-left X: *//p')
MY=$(xwininfo -id "$make" | sed -n 's/.*Absolute upper-left Y: *//p')
xdotool mousemove --sync $((MX + 30)) $((MY + 112))
xdotool click 1
kx_wait_pixel $((MX + 200)) $((MY + 132)) '#ffffff' || fail "the after field did not open"
xdotool key alt+n
xdotool type --delay 5 "$work/prog.new"
xdotool key alt+p ctrl+a
xdotool type --delay 5 "$work/fix/prog.pat"
window_shot パッチファイル作成 creation-window

# プレビュー(&R) writes nothing; 作成(&M) writes the tool's patch. The two
# sizes differ: each asks first (OK the default).
xdotool key alt+r
answer Return
answer Return
kx_wait_active パッチファイル作成 || fail "the creation window lost the focus"
[ -e "$work/fix/prog.pat" ] && fail "the preview wrote a patch"
window_shot パッチファイル作成 creation-window-preview
xdotool key alt+m
answer Return
answer Return
kx_wait_active パッチファイル作成 || fail "the creation window lost the focus"
cmp -s "$work/fix/prog.pat" "$work/expected.pat" || fail "the window's patch differs from the tool's"

# A 512 MiB pair differing in one byte of every 4 KiB: キャンセル(&C) and
# Yes stop it at once, without a further message.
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
answer y
kx_wait_active パッチファイル作成 || fail "the creation window lost the focus"
sleep 0.3 # a message after the cancel would show by now
xdotool search --onlyvisible --name '^Kestrix$' >/dev/null 2>&1 && fail "a message after the cancel"
size=$(stat -c %s "$work/big.pat")
head -c 20 "$work/big.pat" | grep -q '^\*== TARGET_FILE' || fail "no header in the cancelled patch"
[ "$size" -lt "$full" ] || fail "the creation ran to its end ($size bytes)"
rm -f "$work/big" "$work/big.new" "$work/big.pat"
xdotool key alt+c
kx_wait_gone '^パッチファイル作成$' || fail "the creation window did not close"
kx_wait_active "$editor" || fail "the editor did not get back the focus"

# File menu, パッチファイル実行(&E)...: the patch typed, the target folder
# and backup follow it; 確認(&O) changes nothing, 実行(&E) patches with a
# backup and keeps the modification time.
cp "$work/prog" "$work/fix/prog"
touch -d '2001-02-03 04:05:06.789' "$work/fix/prog"
mtime=$(stat -c %y "$work/fix/prog")
xdotool key --delay 80 alt+f e
kx_wait_active パッチファイル実行 || fail "no application window"
fill_application_window() {
    local exe ax ay
    xdotool key alt+p ctrl+a
    xdotool type --delay 5 "$work/fix/prog.pat"
    xdotool key alt+t ctrl+a
    xdotool type --delay 5 "$work/fix"
    # The backup folder's field has no mnemonic: the mouse.
    exe=$(kx_wait_window '^パッチファイル実行$')
    ax=$(xwininfo -id "$exe" | sed -n 's/.*Absolute upper-left X: *//p')
    ay=$(xwininfo -id "$exe" | sed -n 's/.*Absolute upper-left Y: *//p')
    xdotool mousemove --sync $((ax + 120)) $((ay + 190))
    xdotool click 1
    xdotool key ctrl+a
    xdotool type --delay 5 "$work/fix/backup"
}
fill_application_window
window_shot パッチファイル実行 application-window
xdotool key alt+s
window_shot パッチファイル実行 application-window-settings
# The after file is longer: verifying warns, executing asks (Yes), then
# tells it is done.
xdotool key alt+o
answer Return
cmp -s "$work/fix/prog" "$work/prog" || fail "verifying changed the target"
kx_wait_active パッチファイル実行 || fail "the application window lost the focus"
xdotool key alt+e
answer alt+y
answer Return
cmp -s "$work/fix/prog" /usr/bin/diff3 || fail "the target was not patched"
cmp -s "$work/fix/backup/prog" "$work/prog" || fail "the backup differs from the original"
[ "$(stat -c %y "$work/fix/prog")" = "$mtime" ] || fail "the modification time was not kept"
kx_wait_active パッチファイル実行 || fail "the application window lost the focus"
xdotool key alt+c
kx_wait_gone '^パッチファイル実行$' || fail "the application window did not close"

# Direct execution on (Settings menu), then the patch file in the Open
# dialog: the application window opens with it and patches a fresh copy.
kx_wait_active "$editor" || fail "the editor did not get back the focus"
xdotool key --delay 80 alt+c d
cp "$work/prog" "$work/fix/prog"
rm -rf "$work/fix/backup"
xdotool key ctrl+o
for _ in $(seq 1 100); do
    [ "$(xdotool getactivewindow 2>/dev/null || echo "$win")" != "$win" ] && break
    sleep 0.1
done
[ "$(xdotool getactivewindow)" != "$win" ] || fail "no open dialog"
xdotool type --delay 5 "$work/fix/prog.pat"
xdotool key Return
kx_wait_active パッチファイル実行 || fail "the patch file did not open the application window"
# The patch field holds the handed-over path: the folders typed, it runs.
xdotool key alt+t ctrl+a
xdotool type --delay 5 "$work/fix"
xdotool key alt+e
answer alt+y
answer Return
cmp -s "$work/fix/prog" /usr/bin/diff3 || fail "the handed-over patch was not applied"
xdotool key alt+c
kx_wait_gone '^パッチファイル実行$' || fail "the application window did not close"
[ "$(xdotool getwindowname "$win")" = "$editor" ] || fail "the editor opened the patch: $(xdotool getwindowname "$win")"

# The editor ends normally.
kx_wait_active "$editor" || fail "the editor did not get back the focus"
xdotool key --delay 80 alt+f x
code=0
wait "$pid" || code=$?
pid=
[ "$code" -eq 0 ] || fail "exit code $code"
echo "patch windows from the editor: ok"
