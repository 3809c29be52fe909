#!/usr/bin/env bash
# With no font that has Japanese glyphs (fontconfig sees only a Latin face),
# the editor says once which package to install, on standard error and in a
# message box before the main window, then starts; with the IPA fonts it
# says nothing.
set -euo pipefail
KESTRIX="$1"
source "$(dirname "$0")/lib/xvfb.sh"

kx_begin
printf 'Kestrix \x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd' >"$work/sjis.bin"
latin="$work/latin-fonts"
mkdir -p "$latin"
# Without the Latin face the case would be "no fonts at all", a different one.
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] ||
    fail "no DejaVu Sans (package fonts-dejavu-core) for the Latin-only fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf "$latin/"
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$latin</dir>
  <cachedir>$work/font-cache</cachedir>
</fontconfig>
CONF
kx_start_x

FONTCONFIG_FILE="$work/fonts.conf" "$KESTRIX" "$work/sjis.bin" 2>"$work/err" &
pid=$!
box=$(kx_wait_window '^Kestrix$') || fail "no message box"
xdotool windowfocus --sync "$box" key Return
kx_wait_window "Kestrix - $work/sjis.bin" >/dev/null || fail "the main window did not follow the message"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
[ "$(grep -c 'fonts-ipafont-gothic' "$work/err")" -eq 1 ] || fail "not said once: $(cat "$work/err")"
grep -q '日本語を表示できるフォントが見つかりません' "$work/err" || fail "no Japanese message: $(cat "$work/err")"
# Also in English, readable without the missing font.
grep -q 'install the fonts-ipafont-gothic package' "$work/err" || fail "no English message"

# The machine's own fonts: no word about fonts, the main window at once.
"$KESTRIX" "$work/sjis.bin" 2>"$work/err" &
pid=$!
kx_wait_window "Kestrix - $work/sjis.bin" >/dev/null || fail "no main window"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
! grep -q 'fonts-ipafont-gothic' "$work/err" || fail "a font message with the IPA fonts installed: $(cat "$work/err")"
echo "japanese font missing: ok"
