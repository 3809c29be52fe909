#!/usr/bin/env bash
# Target names are read as the system reads paths: inner "." and empty
# components are skipped, so such names apply; ".." and absolute names stay
# refused before anything is read or written.
set -euo pipefail
. "$(dirname "$0")/lib/patch_tool.sh"

mkdir -p "$work/t/sub"
printf ab >"$work/t/f.bin"
printf ab >"$work/t/sub/f.bin"
printf ab >"$work/f.bin"

patch_file dots.pat 'FILENAME .\f.bin' '0: 61 41' 'FILENAME sub\\f.bin' '1: 62 42'
expect 0 "書き換えが完了しました" "$tool" apply "$work/dots.pat" "$work/t" --yes
same "$work/t/f.bin" Ab
same "$work/t/sub/f.bin" aB
same "$work/t/backup/f.bin" ab
same "$work/t/backup/sub/f.bin" ab

for name in '.\..\f.bin' 'sub\\..\..\f.bin' '\f.bin' 'sub\.' 'sub\'; do
    patch_file bad.pat 'FILENAME sub\f.bin' '1: 42 62' "FILENAME $name" '0: 61 41'
    expect 2 "書き換え対象ファイルが開けません。" "$tool" apply "$work/bad.pat" "$work/t" --yes
    same "$work/t/sub/f.bin" aB
    same "$work/f.bin" ab
done

echo "patch_names: ok"
