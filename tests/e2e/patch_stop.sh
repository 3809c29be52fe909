#!/usr/bin/env bash
# kestrix-patch stopped from outside. A kill -9 during the backups never
# leaves a torn copy under a backup name (the earlier copy stays until a
# whole one replaces it); SIGTERM, SIGHUP or Ctrl+C stop the run at its next
# block or entry with status 3 and say what state the targets are in, a stop
# during the backups leaving every target untouched; a second signal ends
# the run at once.
set -euo pipefail
. "$(dirname "$0")/lib/patch_tool.sh"
set -m # background runs get Ctrl+C's SIGINT like a job at a terminal

# grow FILE COUNT: FILE repeated until it is 2^COUNT times its size.
grow() {
    local i
    for i in $(seq "$2"); do cat "$1" "$1" >"$1.2"; mv "$1.2" "$1"; done
}

# --- The backups: six targets of 16 MiB with a good copy each from before.
printf '\0%.0s' {1..16} >"$work/orig"
grow "$work/orig" 20
printf 'old good copy' >"$work/old"
mkdir -p "$work/t/backup"
lines=()
for i in 0 1 2 3 4 5; do
    lines+=("FILENAME t$i.bin" '0: 00 01')
done
patch_file six.pat "${lines[@]}"

# reset: pristine targets, the old copies, no temporary copy.
reset() {
    local i
    for i in 0 1 2 3 4 5; do
        cmp -s "$work/orig" "$work/t/t$i.bin" || cp "$work/orig" "$work/t/t$i.bin"
        cp "$work/old" "$work/t/backup/t$i.bin"
    done
    rm -f "$work"/t/backup/.t*.kestrix-backup-*
    touch "$work/marker"
}
# copies_sound: every backup name holds the old copy or a whole one.
copies_sound() {
    local i
    for i in 0 1 2 3 4 5; do
        cmp -s "$work/old" "$work/t/backup/t$i.bin" || cmp -s "$work/orig" "$work/t/backup/t$i.bin" ||
            fail "backup t$i.bin is torn ($(stat -c %s "$work/t/backup/t$i.bin") bytes) after $1"
    done
}
targets_untouched() {
    local i
    for i in 0 1 2 3 4 5; do
        cmp -s "$work/orig" "$work/t/t$i.bin" || fail "target t$i.bin was written after $1"
    done
}
# start_during_backups: starts apply and waits until its backup step is under
# way (a copy in the making, or a backup name rewritten in place); pid in $pid.
start_during_backups() {
    "$tool" apply "$work/six.pat" "$work/t" --yes >"$work/out" 2>"$work/err" </dev/null &
    pid=$!
    until compgen -G "$work/t/backup/.t*.kestrix-backup-*" >/dev/null || [ "$work/t/backup/t0.bin" -nt "$work/marker" ]; do
        kill -0 "$pid" 2>/dev/null || fail "apply ended before its backups could be watched"
    done
}
# finish: waits for the run to end, status in $status (a job that was only
# held stopped is waited for again).
finish() {
    while :; do
        status=0
        wait "$pid" || status=$?
        [ "$status" -eq $((128 + 19)) ] || break
    done
}

killed_mid_copy=0
for delay in 0 0 0.002 0.005 0.01 0.02 0.05; do
    reset
    start_during_backups
    sleep "$delay"
    kill -KILL "$pid"
    finish
    copies_sound "kill -9 at +$delay s"
    ! compgen -G "$work/t/backup/.t*.kestrix-backup-*" >/dev/null || killed_mid_copy=$((killed_mid_copy + 1))
done
[ "$killed_mid_copy" -gt 0 ] || fail "no kill landed while a copy was being made"

for signal in TERM HUP INT; do
    reset
    start_during_backups
    kill -"$signal" "$pid"
    finish
    [ "$status" -eq 3 ] || { cat "$work/err" >&2; fail "apply after SIG$signal exited $status, expected 3"; }
    said="SIG$signal を受けたため中断しました。"
    [ "$signal" != INT ] || said='中断しました。' # Ctrl+C
    grep -qx "$said" "$work/err" || fail "no stop message after SIG$signal"
    grep -q '^書き換え対象ファイルは変更されていません。$' "$work/err" || fail "the untouched targets are not said after SIG$signal"
    targets_untouched "SIG$signal during the backups"
    copies_sound "SIG$signal"
    ! compgen -G "$work/t/backup/.t*.kestrix-backup-*" >/dev/null || fail "a stopped copy left its temporary file"
done

# A second signal while the first stop is under way ends the run at once:
# both are made pending together (the run held stopped meanwhile), so that
# the second meets the first's stop for certain.
reset
start_during_backups
kill -STOP "$pid"
kill -INT "$pid"
kill -TERM "$pid"
kill -CONT "$pid"
finish
[ "$status" -eq $((128 + 2)) ] || [ "$status" -eq $((128 + 15)) ] ||
    { cat "$work/err" >&2; fail "a second signal gave status $status, not the signal's"; }
grep -q 'ただちに終了します' "$work/err" || fail "the end at once is not said"
copies_sound "two signals"

# --- Stops while writing a patch file and while rewriting a target: 32 MiB
# that differ in every sixteenth byte, two million entries.
rm -rf "$work/t" "$work/orig"
printf '\0%.0s' {1..16} >"$work/zeros"
grow "$work/zeros" 21
printf '\1%.0s' {1..1} >"$work/ones"
printf '\0%.0s' {1..15} >>"$work/ones"
grow "$work/ones" 21
header_and() { echo $(($1 + 5)); } # the header is five lines

# A run the signal reaches only after it has ended (the test held up on a
# busy machine) proves nothing either way and is tried again.
for attempt in 1 2 3 4 5; do
    rm -f "$work/big.pat"
    "$tool" make "$work/zeros" "$work/ones" "$work/big.pat" >"$work/out" 2>"$work/err" </dev/null &
    pid=$!
    until [ -e "$work/big.pat" ]; do kill -0 "$pid" 2>/dev/null || fail "make ended before it could be watched"; done
    kill -TERM "$pid" 2>/dev/null || :
    finish
    [ "$status" -eq 0 ] || break
done
[ "$status" -eq 3 ] || { cat "$work/err" >&2; fail "make after SIGTERM exited $status, expected 3"; }
grep -q '^SIGTERM を受けたため中断しました。$' "$work/err" || fail "no stop message from make"
count=$(sed -n 's/^中断までのパッチ \([0-9]*\) 個が書き込まれています。$/\1/p' "$work/err")
[ -n "$count" ] || { cat "$work/err" >&2; fail "make does not say how many entries it wrote"; }
[ "$count" -lt $((2 << 20)) ] || fail "make was not stopped"
[ "$(wc -l <"$work/big.pat")" -eq "$(header_and "$count")" ] || fail "the patch file does not hold the $count entries said"
[ "$(tail -c 2 "$work/big.pat" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "the stopped patch file ends inside a line"

expect 0 "パッチファイル作成が完了しました" "$tool" make "$work/zeros" "$work/ones" "$work/big.pat"
mkdir "$work/t"
for attempt in 1 2 3 4 5; do
    cp "$work/zeros" "$work/t/zeros"
    touch -d '2001-02-03 04:05:06' "$work/t/zeros"
    touch "$work/marker"
    "$tool" apply "$work/big.pat" "$work/t" --no-backup >"$work/out" 2>"$work/err" </dev/null &
    pid=$!
    until [ "$work/t/zeros" -nt "$work/marker" ]; do
        kill -0 "$pid" 2>/dev/null || break # ended, its time already restored
    done
    kill -TERM "$pid" 2>/dev/null || :
    finish
    [ "$status" -eq 0 ] || break
done
[ "$status" -eq 3 ] || { cat "$work/err" >&2; fail "apply after SIGTERM while writing exited $status, expected 3"; }
grep -q '^次の書き換え対象ファイルが書き換えられています:$' "$work/err" || { cat "$work/err" >&2; fail "the written target is not said"; }
written=$(sed -n "s|^・$work/t/zeros: 2097152個中\([0-9]*\)個のパッチ(アドレス \([0-9A-F]*\) まで)$|\1 \2|p" "$work/err")
[ -n "$written" ] || { cat "$work/err" >&2; fail "the entries written are not said"; }
read -r n last <<<"$written"
[ $((16#$last)) -eq $(((n - 1) * 16)) ] || fail "$n entries written should end at $(((n - 1) * 16)), said $last"
# Exactly those entries are in the file: a one every sixteenth byte up to the last, zeros after.
cmp -s -n $((16#$last + 1)) "$work/t/zeros" "$work/ones" || fail "the entries said are not all written"
cmp -s -i $((16#$last + 1)) "$work/t/zeros" "$work/zeros" || fail "entries past the last said were written"

echo "patch_stop: ok"
