#!/usr/bin/env bash
# cpack makes a Debian package that lintian passes without an error or a
# warning: its dependencies come from the binaries and name the Japanese
# font, it has no maintainer scripts (the caches have their triggers), it
# holds the installed files, and the programs run from where it puts them.
set -euo pipefail
KESTRIX="$1"
BUILD="${KESTRIX_BUILD_DIR:?}"
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/installed.sh"
kx_begin

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/out/kestrix_*.deb)
[ "$(echo "$deb" | wc -l)" -eq 1 ] || fail "not one package: $deb"

lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
! grep -E '^[EW]: ' "$work/lintian.log" || fail "lintian: $(cat "$work/lintian.log")"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-ipafont-gothic libqt6widgets6 libqt6core6 libc6; do
    echo "$depends" | grep -q "\b$needed\b" || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = kestrix ] || fail "package name"

# Nothing runs at install or removal.
dpkg-deb -e "$deb" "$work/control"
scripts=$(cd "$work/control" && ls | grep -Ev '^(control|md5sums)$' || true)
[ -z "$scripts" ] || fail "maintainer scripts: $scripts"

root="$work/root"
dpkg-deb -x "$deb" "$root"
diff <(kx_installed_files /usr | sort) <(kx_files_under "$root") || fail "the package's files differ from the list"
kx_check_programs_run "$root/usr/bin"
echo "debian package: ok"
