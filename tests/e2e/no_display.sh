#!/usr/bin/env bash
# Without a display the editor says why and ends with status 1 (Qt would
# abort); --help and --version need no display; run.sh stops before any
# set-up with a word on how to run the tests instead.
set -euo pipefail
KESTRIX="$1"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A display number nothing listens on.
n=7999
while [ -e "/tmp/.X11-unix/X$n" ] || grep -q "X$n\$" /proc/net/unix; do n=$((n + 1)); done

for display in "" ":$n"; do
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$KESTRIX" "$work/none.bin" \
        >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || fail "display '$display': status $status, not 1: $(cat "$work/err")"
    grep -q 'graphical session' "$work/err" || fail "display '$display': no clear message: $(cat "$work/err")"
    grep -q 'グラフィカルなセッション' "$work/err" || fail "display '$display': no Japanese message"
    # Qt's own lines of the failed attempt are not shown.
    ! grep -qi 'qt.qpa\|plugin' "$work/err" || fail "display '$display': Qt's messages leak: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "display '$display': output on stdout"
done

for option in --help --version; do
    env -u WAYLAND_DISPLAY -u DISPLAY -u QT_QPA_PLATFORM "$KESTRIX" "$option" >"$work/out" 2>"$work/err" ||
        fail "$option needs a display: $(cat "$work/err")"
    [ -s "$work/out" ] || fail "$option printed nothing"
done
grep -q '^kestrix [0-9]' "$work/out" || fail "--version: $(cat "$work/out")"

# run.sh: the message at once, nothing installed, configured or built.
status=0
env -u WAYLAND_DISPLAY -u DISPLAY KX_BUILD="$work/build" bash "$ROOT/run.sh" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -ne 0 ] || fail "run.sh without a display succeeded"
grep -q 'graphical session' "$work/err" || fail "run.sh: no message: $(cat "$work/err")"
grep -q './test.sh' "$work/err" || fail "run.sh does not say how to run the tests"
[ ! -e "$work/build" ] || fail "run.sh set up a build before stopping"
echo "no display: ok"
