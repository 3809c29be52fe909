#!/usr/bin/env bash
# A patch on standard input is fed to the parser block by block, as a file
# is: a long one applies within a memory cap far below its size, and a
# format error ends reading at once, even with endless input behind it.
set -euo pipefail
. "$(dirname "$0")/lib/patch_tool.sh"

cap_kib=24576    # address space allowed to the tool
stream_mib=64    # the patch text piped in, well above the cap

# The address sanitizer reserves terabytes of address space up front, so no
# cap can hold there; the results are still checked.
if ldd "$tool" 2>/dev/null | grep -q libasan; then
    cap_kib=unlimited
fi

mkdir "$work/t"
printf ab >"$work/t/a.bin"

# patch_stream HEAD...: the given lines, then comment lines up to the size
# (endless when `endless` is set) and a last entry.
endless=
patch_stream() {
    printf '%s\r\n' "$@"
    if [ -n "$endless" ]; then
        yes '* a comment line, as long patches written by hand carry them'
    else
        yes '* a comment line, as long patches written by hand carry them' | head -c "${stream_mib}M"
    fi
    printf '\r\n00000001: 62 42\r\n'
}
# capped ARGS...: the tool under the cap with the stream on standard input;
# sets `status`. The writer may die of a closed pipe; only the tool counts.
capped() {
    status=0
    patch_stream "${head_lines[@]}" | { ulimit -v "$cap_kib"; "$tool" "$@" >"$work/out" 2>"$work/err"; } || status=$?
}

# The cap leaves the tool room for an ordinary small patch.
printf 'FILENAME a.bin\r\n0: 61 61\r\n' | (ulimit -v "$cap_kib"; "$tool" verify - "$work/t" 2>"$work/err") ||
    fail "the tool does not run under a cap of $cap_kib KiB: $(cat "$work/err")"

set +o pipefail
head_lines=('FILENAME a.bin' '00000000: 61 41')
capped apply - "$work/t" --yes
[ "$status" -eq 0 ] || fail "a ${stream_mib} MiB patch on standard input exited $status under the cap: $(cat "$work/err")"
[ "$(cat "$work/err")" = "パッチの実行 - ファイルの書き換えが完了しました。" ] || fail "completion message: $(cat "$work/err")"
same "$work/t/a.bin" AB
same "$work/t/backup/a.bin" ab

head_lines=('FILENAME a.bin' '00000000: 41' '00000000: 41 61')
endless=1
capped apply - "$work/t" --yes
[ "$status" -eq 2 ] || fail "a format error on standard input exited $status: $(cat "$work/err")"
grep -q "有効なパッチファイルの書式ではありません。" "$work/err" || fail "format error message: $(cat "$work/err")"
same "$work/t/a.bin" AB

echo "patch_stdin: ok"
