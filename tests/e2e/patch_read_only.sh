#!/usr/bin/env bash
# A file with no write bit for anyone is read-only for kestrix-patch, also
# when it runs as root: a read-only target, patch file or backup copy refuses
# the run before anything is written.
set -euo pipefail
. "$(dirname "$0")/lib/patch_tool.sh"

mode() { stat -c %a "$1"; }

fresh() {
    rm -rf "$work/t"
    mkdir "$work/t"
    printf ab >"$work/t/a.bin"
    printf ab >"$work/t/ro.bin"
}
fresh
chmod 0444 "$work/t/ro.bin"
patch_file two.pat 'FILENAME a.bin' '0: 61 41' 'FILENAME ro.bin' '0: 61 41'

# Verifying only reads: a read-only target is fine there.
expect 0 "このパッチファイルは有効です。" "$tool" verify "$work/two.pat" "$work/t"
expect 2 "$work/t/ro.bin"$'\n''書き換え対象ファイルが開けません。' "$tool" apply "$work/two.pat" "$work/t" --yes
same "$work/t/a.bin" ab
same "$work/t/ro.bin" ab
[ ! -e "$work/t/backup" ] || fail "a backup was made for a refused patch"
expect 2 "書き換え対象ファイルが開けません。" "$tool" apply "$work/two.pat" "$work/t" --no-backup --yes
same "$work/t/a.bin" ab

# A read-only copy already in the backup folder keeps its bytes and mode.
fresh
mkdir "$work/t/backup"
printf old >"$work/t/backup/ro.bin"
chmod 0444 "$work/t/backup/ro.bin"
expect 2 "$work/t/ro.bin"$'\n''このファイルのバックアップが取れません。' "$tool" apply "$work/two.pat" "$work/t" --yes
same "$work/t/backup/ro.bin" old
[ "$(mode "$work/t/backup/ro.bin")" = 444 ] || fail "the read-only copy's mode changed"
[ ! -e "$work/t/backup/a.bin" ] || fail "a copy was made for a refused patch"
same "$work/t/a.bin" ab
same "$work/t/ro.bin" ab

# make does not replace a read-only patch file.
printf abc >"$work/before"
printf abC >"$work/after"
printf 'keep me' >"$work/ro.pat"
chmod 0444 "$work/ro.pat"
expect 2 "$work/ro.pat"$'\n''このファイルが作成できません。' "$tool" make "$work/before" "$work/after" "$work/ro.pat" --yes
same "$work/ro.pat" 'keep me'
[ "$(mode "$work/ro.pat")" = 444 ] || fail "the read-only patch file's mode changed"

# With write bits the same runs go through.
chmod 0644 "$work/ro.pat"
fresh
expect 0 "パッチファイル作成が完了しました。" "$tool" make "$work/before" "$work/after" "$work/ro.pat" --yes
expect 0 "書き換えが完了しました" "$tool" apply "$work/two.pat" "$work/t" --yes
same "$work/t/ro.bin" Ab
same "$work/t/backup/ro.bin" ab
[ "$(mode "$work/t/backup/ro.bin")" = "$(mode "$work/t/ro.bin")" ] || fail "the copy does not keep the mode"

echo "patch_read_only: ok"
