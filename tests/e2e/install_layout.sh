#!/usr/bin/env bash
# cmake --install lays out the programs, the desktop entry, the icons, the
# AppStream metadata, the manual pages and the MIME type of patch files; each
# passes its validator, and the installed MIME package names a made patch
# file by its own type while a GIMP pattern keeps its type.
set -euo pipefail
KESTRIX="$1"
BUILD="${KESTRIX_BUILD_DIR:?}"
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/installed.sh"
kx_begin

root="$work/root"
DESTDIR="$root" cmake --install "$BUILD" --prefix /usr >"$work/install.log" || fail "install: $(cat "$work/install.log")"
diff <(kx_installed_files /usr | sort) <(kx_files_under "$root") || fail "the installed files differ from the list"
kx_check_programs_run "$root/usr/bin"
share="$root/usr/share"

# Every picture the installed guide shows is installed beside it.
doc="$root/usr/share/doc/kestrix"
for picture in $(grep -o '(images/[^)]*\.png)' "$doc/guide.md" | tr -d '()' | sort -u); do
    [ -f "$doc/$picture" ] || fail "the guide shows $picture, which is not installed"
done

# The desktop entry: valid, both languages, the patch type among its types.
entry="$share/applications/org.tarnwick.Kestrix.desktop"
said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate: $said"
for key in 'Name=Kestrix' 'Name\[ja\]=' 'Comment=' 'Comment\[ja\]=' 'Exec=kestrix %f' 'Icon=kestrix' \
    'MimeType=.*application/octet-stream;' 'MimeType=.*application/x-kestrix-patch;'; do
    grep -q "^$key" "$entry" || fail "the entry lacks $key"
done

# The icon at every size is the window's own artwork.
for size in 16 32 48 64 128 256; do
    icon="$share/icons/hicolor/${size}x$size/apps/kestrix.png"
    [ "$(kx_png_size "$icon")" = "${size}x$size" ] || fail "$icon is $(kx_png_size "$icon")"
    cmp -s "$icon" "$BUILD/artwork/icon-$size.png" || fail "$icon is not the window's icon"
done

# AppStream: valid offline, with a screenshot and this version's release.
metainfo="$share/metainfo/org.tarnwick.Kestrix.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 || fail "appstreamcli: $(cat "$work/as.log")"
grep -q '<screenshot type="default">' "$metainfo" || fail "no screenshot"
version=$("$root/usr/bin/kestrix" --version | awk '{ print $2 }')
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" || fail "no release $version"

# Manual pages: man renders them without a troff warning; lexgrog finds the
# name line.
for page in man1/kestrix.1.gz man1/kestrix-patch.1.gz ja/man1/kestrix.1.gz ja/man1/kestrix-patch.1.gz; do
    name=$(basename "$page" .1.gz)
    MAN_KEEP_FORMATTING= LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$share/man/$page" >"$work/page.txt" 2>"$work/page.err" ||
        fail "man -l $page: $(cat "$work/page.err")"
    [ ! -s "$work/page.err" ] || fail "man -l $page warns: $(cat "$work/page.err")"
    grep -Eq "^ *$name +- " "$work/page.txt" || fail "$page renders no name line"
    lexgrog "$share/man/$page" | grep -q ": \"$name - " || fail "lexgrog finds no name line in $page"
done
grep -q '名前' <(LC_ALL=C.UTF-8 man -l "$share/man/ja/man1/kestrix.1.gz") || fail "the Japanese page is not Japanese"

# The MIME package in a test prefix: a made patch file is ours (by its
# first line), a GIMP pattern stays GIMP's.
update-mime-database "$share/mime"
grep -q 'Kestrix パッチファイル' "$share/mime/application/x-kestrix-patch.xml" || fail "no Japanese comment"
printf 'before' >"$work/a.bin"
printf 'after!' >"$work/b.bin"
"$root/usr/bin/kestrix-patch" make "$work/a.bin" "$work/b.bin" "$work/fix.pat" 2>/dev/null
printf 'header of a GIMP pattern.GPAT....' >"$work/gimp.pat"
filetype() { XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$work/nothing" xdg-mime query filetype "$1"; }
[ "$(filetype "$work/fix.pat")" = application/x-kestrix-patch ] || fail "fix.pat is $(filetype "$work/fix.pat")"
[ "$(filetype "$work/gimp.pat")" = image/x-gimp-pat ] || fail "gimp.pat is $(filetype "$work/gimp.pat")"
echo "install layout: ok"
