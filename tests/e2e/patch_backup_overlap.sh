#!/usr/bin/env bash
# A backup copy may never land on one of the patch's own targets: with the
# backup folder inside the target folder, such a patch is refused before any
# copy, whether the names are the same or the file is reached another way.
set -euo pipefail
. "$(dirname "$0")/lib/patch_tool.sh"

overlap='書き換え対象ファイルのディレクトリとバックアップを取るディレクトリが重複しています。'
fresh() {
    rm -rf "$work/t" "$work/tl"
    mkdir -p "$work/t/sub"
    printf MAIN >"$work/t/f.bin"
    printf SUB! >"$work/t/sub/f.bin"
}
untouched() {
    same "$work/t/f.bin" MAIN
    same "$work/t/sub/f.bin" SUB!
}
patch_file two.pat 'FILENAME f.bin' '0: 4D 6D' 'FILENAME sub\f.bin' '0: 53 73'

fresh
expect 2 "$overlap" "$tool" apply "$work/two.pat" "$work/t" --backup "$work/t/sub" --yes
untouched

# The same folder spelt through a link: the copy would be the same file.
fresh
ln -s t "$work/tl"
expect 2 "$overlap" "$tool" apply "$work/two.pat" "$work/t" --backup "$work/tl/sub" --yes
untouched

# A hard link of a target where its copy would go.
fresh
mkdir "$work/t/bk"
ln "$work/t/f.bin" "$work/t/bk/f.bin"
patch_file one.pat 'FILENAME f.bin' '0: 4D 6D'
expect 2 "$overlap" "$tool" apply "$work/one.pat" "$work/t" --backup "$work/t/bk" --yes
untouched

# A backup folder inside the target folder is fine when no copy meets a target.
fresh
expect 0 "書き換えが完了しました" "$tool" apply "$work/two.pat" "$work/t" --backup "$work/t/bk" --yes
same "$work/t/f.bin" mAIN
same "$work/t/sub/f.bin" sUB!
same "$work/t/bk/f.bin" MAIN
same "$work/t/bk/sub/f.bin" SUB!

echo "patch_backup_overlap: ok"
