#!/usr/bin/env bash
# kestrix-patch opens only regular files: a FIFO as patch, target, before or
# after file, patch output or backup copy is a file that cannot be opened,
# refused at once instead of blocking the tool.
set -euo pipefail
. "$(dirname "$0")/lib/patch_tool.sh"

mkdir "$work/t"
printf ab >"$work/t/a.bin"
printf abc >"$work/before"
printf abC >"$work/after"
patch_file a.pat 'FILENAME a.bin' '0: 61 41'
mkfifo "$work/fifo.pat" "$work/fifo"

expect 2 "$work/fifo.pat"$'\n''パッチファイルが開けません。' "$tool" verify "$work/fifo.pat" "$work/t"
expect 2 "パッチファイルが開けません。" "$tool" apply "$work/fifo.pat" "$work/t" --yes
# Character devices are no patch either.
expect 2 "パッチファイルが開けません。" "$tool" verify /dev/zero "$work/t"

mkfifo "$work/t/pipe.bin"
patch_file pipe.pat 'FILENAME a.bin' '0: 61 41' 'FILENAME pipe.bin' '0: 61 41'
expect 2 "$work/t/pipe.bin"$'\n''書き換え対象ファイルが開けません。' "$tool" apply "$work/pipe.pat" "$work/t" --yes
same "$work/t/a.bin" ab
[ ! -e "$work/t/backup" ] || fail "a backup was made for a refused patch"

expect 2 "$work/fifo"$'\n''このファイルは存在しません。' "$tool" make "$work/fifo" "$work/after" "$work/p.pat" --yes
expect 2 "$work/fifo"$'\n''このファイルは存在しません。' "$tool" preview "$work/before" "$work/fifo" --yes
[ ! -e "$work/p.pat" ] || fail "a refused make left a patch file"
expect 2 "$work/fifo"$'\n''このファイルが作成できません。' "$tool" make "$work/before" "$work/after" "$work/fifo" --yes

# A FIFO where the backup copy would go.
mkdir "$work/t/backup"
mkfifo "$work/t/backup/a.bin"
expect 2 "$work/t/a.bin"$'\n''このファイルのバックアップが取れません。' "$tool" apply "$work/a.pat" "$work/t" --yes
same "$work/t/a.bin" ab

echo "patch_fifo: ok"
