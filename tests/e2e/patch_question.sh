#!/usr/bin/env bash
# kestrix-patch's questions at a real terminal (a pseudo-terminal made by
# script(1)): only an answer ended by Enter counts; Ctrl+C or the end of input
# is Cancel/No and nothing is written; SIGTERM at a question stops the run.
set -euo pipefail
. "$(dirname "$0")/lib/patch_tool.sh"

printf abc >"$work/before"
printf abcd >"$work/after"

# ask KEYS COMMAND...: runs the command at a terminal, waits for its question,
# types KEYS (or, for KEYS "SIGTERM", sends the command that signal) and sets
# `status` to the command's exit status; what the terminal showed lands in
# $work/terminal.
ask() {
    local keys="$1"; shift
    local command buffer="" char pid
    # The command notes its pid before it becomes the tool (exec keeps it).
    command=$(printf '%q ' bash -c 'echo $$ >"$0"; exec "$@"' "$work/tool.pid" "$@")
    # script runs the command through $SHELL: bash reads the %q quoting, and
    # exec leaves no shell between the terminal's Ctrl+C and the tool.
    coproc TERMINAL { SHELL=/bin/bash script -qfec "exec $command" /dev/null; }
    pid=$TERMINAL_PID
    exec {from}<&"${TERMINAL[0]}" {to}>&"${TERMINAL[1]}"
    until [[ "$buffer" == *'[Y/n] ' || "$buffer" == *'[y/N] ' ]]; do
        IFS= read -r -N 1 -t 60 char <&"$from" || fail "no question came from: $* (got: $buffer)"
        buffer+="$char"
    done
    if [ "$keys" = SIGTERM ]; then
        kill -TERM "$(cat "$work/tool.pid")"
    else
        printf '%b' "$keys" >&"$to"
    fi
    { printf '%s' "$buffer"; cat <&"$from"; } >"$work/terminal"
    exec {from}<&- {to}>&-
    status=0
    wait "$pid" || status=$?
}

old_patch() { printf 'keep me' >"$work/p.pat"; }

# The size question of make: OK is the default.
for keys in '\003' '\004'; do
    old_patch
    ask "$keys" "$tool" make "$work/before" "$work/after" "$work/p.pat"
    [ "$status" -eq 1 ] || fail "make after $keys exited $status, expected 1 (Cancel)"
    same "$work/p.pat" 'keep me'
done
ask 'n\r' "$tool" make "$work/before" "$work/after" "$work/p.pat"
[ "$status" -eq 1 ] || fail "make after n exited $status"
same "$work/p.pat" 'keep me'
ask '\r' "$tool" make "$work/before" "$work/after" "$work/p.pat"
[ "$status" -eq 0 ] || fail "make after Enter exited $status, expected 0 (the default OK)"
grep -q $'^00000003: 00 64\r$' "$work/p.pat" || fail "Enter did not make the patch"

# The mismatch question of apply: No is the default, Yes must be typed.
mkdir "$work/t"
printf Xbc >"$work/t/before"
for keys in '\003' '\004' '\r'; do
    ask "$keys" "$tool" apply "$work/p.pat" "$work/t"
    [ "$status" -eq 1 ] || fail "apply after $keys exited $status, expected 1 (No)"
    same "$work/t/before" Xbc
    [ ! -e "$work/t/backup" ] || fail "a declined apply made a backup"
done
# SIGTERM while the question is open: the run is stopped, says why and what
# was written (nothing).
ask SIGTERM "$tool" apply "$work/p.pat" "$work/t"
[ "$status" -eq 3 ] || fail "apply after SIGTERM at the question exited $status, expected 3 (stopped)"
grep -qF 'SIGTERM を受けたため中断しました。' "$work/terminal" ||
    fail "no word of SIGTERM after it stopped the question: $(cat "$work/terminal")"
grep -qF '書き換え対象ファイルは変更されていません。' "$work/terminal" ||
    fail "the stop did not say the targets are unchanged: $(cat "$work/terminal")"
same "$work/t/before" Xbc
[ ! -e "$work/t/backup" ] || fail "a stopped apply made a backup"
ask 'y\r' "$tool" apply "$work/p.pat" "$work/t"
[ "$status" -eq 0 ] || fail "apply after y exited $status"
same "$work/t/before" Xbcd

echo "patch_question: ok"
