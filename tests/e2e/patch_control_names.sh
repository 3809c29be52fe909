#!/usr/bin/env bash
# Names from a patch or the command line reach the terminal with their
# control characters shown as \xHH, never raw; a before file whose name a
# FILENAME line cannot carry is refused before anything is written.
set -euo pipefail
. "$(dirname "$0")/lib/patch_tool.sh"

# no_raw_control FILE: FILE holds no control byte but line feeds (C0, DEL,
# and C1 as UTF-8 writes it).
no_raw_control() {
    if LC_ALL=C grep -qaP '[\x00-\x09\x0b-\x1f\x7f]|\xc2[\x80-\x9f]' "$1"; then
        od -c "$1" | head -20 >&2
        fail "raw control byte in $1"
    fi
}

hostile=$'\e]52;c;aGk=\a\e[2J\e[31mred\xc2\x9b1m.bin'
shown='\x1b]52;c;aGk=\x07\x1b[2J\x1b[31mred\xc2\x9b1m.bin'
mkdir "$work/t"
printf 'FILENAME %s\r\n0: 61 41\r\n' "$hostile" >"$work/hostile.pat"

# The missing target is named in the message, escaped.
for command in verify apply; do
    expect 2 "$shown" "$tool" "$command" "$work/hostile.pat" "$work/t" --yes
    no_raw_control "$work/err"
done
# So are a patch path and operands from the command line.
expect 2 "${shown}"$'\n'"パッチファイルが開けません" "$tool" verify "$work/$hostile" "$work/t"
no_raw_control "$work/err"
expect 2 "$shown" "$tool" "$hostile"
no_raw_control "$work/err"

# Existing targets are rewritten under their real names all the same.
printf abc >"$work/t/$hostile"
expect 0 "書き換えが完了しました" "$tool" apply "$work/hostile.pat" "$work/t" --yes
same "$work/t/$hostile" Abc
no_raw_control "$work/err"

# A line break in the before name would inject entries into the header.
printf 'data' >"$work/after"
refused='このファイル名はパッチファイルに書けません'
for name in $'data\n00000003: 44 58' $'cr\rname' $'esc\e[2J' ' lead'; do
    printf 'abcd' >"$work/$name"
    printf 'keep me' >"$work/p.pat"
    expect 2 "$refused" "$tool" make "$work/$name" "$work/after" "$work/p.pat" --yes
    same "$work/p.pat" 'keep me'
    no_raw_control "$work/err"
    rm -f "$work/p.pat"
    expect 2 "$refused" "$tool" make "$work/$name" "$work/after" "$work/p.pat" --yes
    [ ! -e "$work/p.pat" ] || fail "a refused make created the patch file"
    expect 2 "$refused" "$tool" preview "$work/$name" "$work/after"
    [ ! -s "$work/out" ] || fail "a refused preview printed a patch"
done

echo "patch_control_names: ok"
