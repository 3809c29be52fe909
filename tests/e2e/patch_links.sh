#!/usr/bin/env bash
# kestrix-patch never follows a symbolic link inside the target folder or the
# backup folder: such a link refuses the whole patch before anything is
# written. The folders the user names may themselves be links.
set -euo pipefail
. "$(dirname "$0")/lib/patch_tool.sh"

refused='書き換え対象ファイルが開けません。'

# A target folder t with a.bin and t/sub/a.bin, and a folder o outside it.
fresh() {
    rm -rf "$work/t" "$work/o" "$work/bk" "$work/bkreal" "$work/tl" "$work/bl"
    mkdir -p "$work/t/sub" "$work/o"
    printf ab >"$work/t/a.bin"
    printf ab >"$work/t/sub/a.bin"
    printf victim >"$work/o/victim"
}
untouched() {
    same "$work/o/victim" victim
    same "$work/t/a.bin" ab
    same "$work/t/sub/a.bin" ab
}

# A link to a file outside, named after a real target.
fresh
ln -s ../o/victim "$work/t/link"
patch_file link.pat 'FILENAME a.bin' '0: 61 41' 'FILENAME link' '0: 76 56'
expect 2 "$refused" "$tool" verify "$work/link.pat" "$work/t"
expect 2 "$refused" "$tool" apply "$work/link.pat" "$work/t" --yes
grep -qF "$work/t/link" "$work/err" || fail "the message does not name the link"
untouched
[ ! -e "$work/t/backup" ] || fail "a backup was made for a refused patch"

# A linked sub-folder.
fresh
ln -s ../o "$work/t/out"
patch_file sub.pat 'FILENAME a.bin' '0: 61 41' 'FILENAME out\victim' '0: 76 56'
expect 2 "$refused" "$tool" apply "$work/sub.pat" "$work/t" --yes
untouched
[ ! -e "$work/t/backup" ] || fail "a backup was made for a refused patch"

# The default backup folder is a link: the copy of t/victim would replace o/victim.
fresh
printf target >"$work/t/victim"
ln -s ../o "$work/t/backup"
patch_file victim.pat 'FILENAME victim' '0: 74 54'
expect 2 "$refused" "$tool" apply "$work/victim.pat" "$work/t" --yes
untouched
same "$work/t/victim" target
# Also with the target folder written with a final "\", which joins as "/".
expect 2 "$refused" "$tool" apply "$work/victim.pat" "$work/t\\" --yes
untouched
same "$work/t/victim" target

# A link inside the default backup folder where the copy of a.bin would go.
fresh
mkdir "$work/t/backup"
ln -s ../../o/victim "$work/t/backup/a.bin"
patch_file a.pat 'FILENAME a.bin' '0: 61 41'
expect 2 "$refused" "$tool" apply "$work/a.pat" "$work/t" --yes
grep -qF "$work/t/backup/a.bin" "$work/err" || fail "the message does not name the link in the backup folder"
untouched

# The same in a backup folder the user names: an existing link, a dangling
# one, and a linked sub-folder.
fresh
mkdir "$work/bk"
ln -s ../o/victim "$work/bk/a.bin"
expect 2 "$refused" "$tool" apply "$work/a.pat" "$work/t" --backup "$work/bk" --yes
untouched

fresh
mkdir "$work/bk"
ln -s ../o/new "$work/bk/a.bin"
expect 2 "$refused" "$tool" apply "$work/a.pat" "$work/t" --backup "$work/bk" --yes
untouched
[ ! -e "$work/o/new" ] || fail "a dangling link in the backup folder was written through"

fresh
mkdir "$work/bk"
ln -s ../o "$work/bk/sub"
patch_file suba.pat 'FILENAME a.bin' '0: 61 41' 'FILENAME sub\a.bin' '0: 61 41'
expect 2 "$refused" "$tool" apply "$work/suba.pat" "$work/t" --backup "$work/bk" --yes
untouched
[ ! -e "$work/o/a.bin" ] || fail "a linked sub-folder of the backup folder was written into"
[ ! -e "$work/bk/a.bin" ] || fail "a copy was made for a refused patch"

# Folders the user names may be links: the target folder and the backup folder.
fresh
mkdir "$work/bkreal"
ln -s t "$work/tl"
ln -s bkreal "$work/bl"
expect 0 '書き換えが完了しました' "$tool" apply "$work/suba.pat" "$work/tl" --backup "$work/bl" --yes
same "$work/t/a.bin" Ab
same "$work/t/sub/a.bin" Ab
same "$work/bkreal/a.bin" ab
same "$work/bkreal/sub/a.bin" ab

echo "patch_links: ok"
