#!/usr/bin/env bash
# kestrix-patch end to end: a patch made from two real programs turns a copy
# of the first into the second, byte for byte.
set -euo pipefail

tool="${KESTRIX_BUILD_DIR:?}/src/patch/cli/kestrix-patch"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
expect_status() { # expected-status command...
    local want="$1"; shift
    local got=0
    "$@" >"$work/out" 2>"$work/err" </dev/null || got=$?
    [ "$got" -eq "$want" ] || { cat "$work/err" >&2; fail "$* exited $got, expected $want"; }
}

# Two programs of Debian packages; the smaller is the before file.
a=/usr/bin/sdiff b=/usr/bin/diff3
[ "$(stat -c %s "$a")" -le "$(stat -c %s "$b")" ] || { t=$a; a=$b; b=$t; }
cp "$a" "$work/prog"
cp "$b" "$work/prog.new"
mkdir "$work/target"
cp "$a" "$work/target/prog"
touch -d '2001-02-03 04:05:06.789' "$work/target/prog"

"$tool" --version | grep -q '^kestrix-patch [0-9]' || fail "--version"
"$tool" --help | grep -q 'kestrix-patch apply' || fail "--help"

# Sizes differ: without a terminal and without --yes the answer is Cancel.
expect_status 1 "$tool" make "$work/prog" "$work/prog.new" "$work/prog.pat"
[ ! -e "$work/prog.pat" ] || fail "a declined make left a patch file"
expect_status 0 "$tool" make "$work/prog" "$work/prog.new" "$work/prog.pat" --yes
grep -q "パッチファイル作成が完了しました。" "$work/err" || fail "completion message"
head -2 "$work/prog.pat" | grep -q $'^FILENAME prog\r$' || fail "FILENAME line"

expect_status 0 "$tool" preview "$work/prog" "$work/prog.new" --yes
[ "$(grep -c '^[0-9A-F]\{8\}: [0-9A-F]\{2\} [0-9A-F]\{2\}$' "$work/out")" -le 1500 ] || fail "preview longer than 1500 lines"

# The after file is longer: verify finds addresses beyond the end.
expect_status 1 "$tool" verify "$work/prog.pat" "$work/target"
grep -q "サイズを超えている箇所があります" "$work/err" || fail "beyond finding"

expect_status 0 "$tool" apply "$work/prog.pat" "$work/target" --yes
cmp -s "$work/target/prog" "$work/prog.new" || fail "patched copy differs from the second program"
cmp -s "$work/target/backup/prog" "$work/prog" || fail "backup differs from the original"
[ "$(stat -c %y "$work/target/prog")" = "$(stat -c %y "$work/target/backup/prog")" ] || fail "time stamp not kept"

# Applied once, the patch is already in place; from standard input as well.
expect_status 0 "$tool" apply "$work/prog.pat" "$work/target" --no-backup
grep -q "既にパッチ済みです" "$work/err" || fail "already patched"
"$tool" verify - "$work/target" <"$work/prog.pat" 2>"$work/err" || fail "verify from standard input"

# A name that leaves the target folder is refused before anything is read.
printf 'FILENAME ..\\prog\r\n00000000: 00 01\r\n' >"$work/evil.pat"
expect_status 2 "$tool" apply "$work/evil.pat" "$work/target/backup" --yes --no-backup
grep -q "書き換え対象ファイルが開けません。" "$work/err" || fail "escaping name message"
cmp -s "$work/target/prog" "$work/prog.new" || fail "escaping name touched a file"

expect_status 2 "$tool" apply "$work/missing.pat" "$work/target"
expect_status 2 "$tool" frobnicate
echo "patch_cli: ok"
