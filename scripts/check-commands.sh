#!/usr/bin/env bash
# Fails when a script or end-to-end test calls a program that a fresh
# machine set up by scripts/setup.sh would not have: each command must come
# from a package in KX_PACKAGES or from Debian's essential and required base.
#   scripts/check-commands.sh [FILE...]   (default: every script in the tree)
set -euo pipefail
source "$(dirname "$0")/setup.sh"
cd "$KX_ROOT"

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
    files=(test.sh run.sh .ci/run bench/run scripts/*.sh tests/e2e/*.sh tests/e2e/lib/*.sh)
fi

# The first word of every simple command, one a line. Quoted texts,
# here-documents, comments and array values are dropped (what runs inside
# "$(...)" is kept); a trap's quoted command is kept, since it runs.
commands() {
    awk '
    function top() { return depth ? st[depth] : "" }
    function push(x) { st[++depth] = x }
    function words(line,   n, i, k, nw, w, segs, ws) {
        gsub(/\{[A-Za-z_][A-Za-z0-9_]*\}[<>]/, "9>", line)  # {fd}<&... names a descriptor
        gsub(/\|\||&&|;;|[|;&`{}!()]/, "\n", line)
        n = split(line, segs, "\n")
        for (i = 1; i <= n; i++) {
            nw = split(segs[i], ws, /[ \t]+/)
            for (k = 1; k <= nw; k++) {
                w = ws[k]
                if (w == "" || w ~ /^[A-Za-z_][A-Za-z0-9_]*\+?=/ || w ~ /^\$[A-Za-z_]+$/ || w ~ /^[0-9]*[<>]/)
                    continue  # assignments, a bare prefix like $sudo, redirections
                if (w ~ /^(then|do|else|elif|if|while|until|time|command|exec|xargs)$/)
                    continue  # the command follows
                if (w ~ /^[A-Za-z_][A-Za-z0-9_.+-]*$/ && w !~ /^(for|case|select|in|function|local|export|declare|readonly)$/)
                    print w
                break
            }
        }
    }
    heredoc != "" { if ($0 == heredoc) heredoc = ""; next }
    {
        s = $0; out = ""
        if (depth == 0 && s ~ /^[ \t]*trap[ \t]+\047/) { sub(/\047/, "", s); sub(/\047/, "", s); sub(/^[ \t]*trap/, "", s) }
        if (depth == 0 && match(s, /<<-?[ \t]*["\047]?[A-Za-z_]+/)) {
            heredoc = substr(s, RSTART, RLENGTH); sub(/^<<-?[ \t]*["\047]?/, "", heredoc)
        }
        for (i = 1; i <= length(s); i++) {
            c = substr(s, i, 1); t = top()
            if (t == "sq") { if (c == "\047") depth--; continue }
            if (c == "\\") { i++; out = out " "; continue }
            if (t == "dq") {
                if (c == "\"") depth--
                else if (substr(s, i, 3) == "$((") { push("arr"); push("arr"); i += 2 }
                else if (substr(s, i, 2) == "$(") { push("sub"); out = out ";"; i++ }
                continue
            }
            if (t == "arr") { if (c == ")") depth--; else if (c == "(") push("arr"); continue }
            if (c == "\047") { push("sq"); out = out "@"; continue }
            if (c == "\"") { push("dq"); out = out "@"; continue }
            if (c == "#" && (i == 1 || substr(s, i - 1, 1) ~ /[ \t;]/)) break
            if (substr(s, i, 3) == "$((") { push("arr"); push("arr"); out = out "@"; i += 2; continue }
            if (substr(s, i, 2) == "=(") { push("arr"); out = out "=@"; i++; continue }
            if (substr(s, i, 2) == "$(") { push("sub"); out = out ";"; i++; continue }
            if (c == "(") { push("par"); out = out ";"; continue }
            if (c == ")" && (t == "sub" || t == "par")) { depth--; out = out ";"; continue }
            out = out c
        }
        if (s ~ /\\$/ && top() != "sq") { buf = buf out " "; next }
        words(buf out); buf = ""
    }
    END { words(buf) }
    ' "$@"
}

# Functions the scripts define themselves, and what the shell has built in.
declare -A own
while read -r f; do own[$f]=1; done < <(
    grep -hoE '^[[:space:]]*(function[[:space:]]+)?[A-Za-z_][A-Za-z0-9_]*[[:space:]]*\(\)' "${files[@]}" |
        sed -E 's/^[[:space:]]*(function[[:space:]]+)?//; s/[[:space:]]*\(\)$//')
while read -r b; do own[$b]=1; done < <(compgen -b; compgen -k)

declare -A allowed
for p in "${KX_PACKAGES[@]}"; do allowed[$p]=1; done
while read -r p essential priority; do
    [ "$essential" = yes ] || [ "$priority" = required ] && allowed[$p]=1
done < <(dpkg-query -W -f='${Package} ${Essential} ${Priority}\n')

# Every command once, with the files that call it.
declare -A callers
for f in "${files[@]}"; do
    while read -r cmd; do
        [ -n "${own[$cmd]:-}" ] || callers[$cmd]+="$f "
    done < <(commands "$f" | sort -u)
done

# Which package installed each program, looked up in dpkg's file lists at
# once, under every name usrmerge may give it.
declare -A where
candidates=$(mktemp)
trap 'rm -f "$candidates"' EXIT
for cmd in "${!callers[@]}"; do
    path=$(type -P "$cmd" || true)
    [ -n "$path" ] && where[$cmd]="$path $(readlink -f "$path")"
done
for cmd in "${!where[@]}"; do
    for p in ${where[$cmd]}; do printf '%s\n%s\n%s\n' "$p" "${p#/usr}" "/usr${p#/usr}"; done
done | sort -u >"$candidates"
declare -A owner
while IFS=: read -r list path; do
    owner[$path]=$(basename "$list" .list)
    owner[$path]=${owner[$path]%%:*}
done < <(grep -HxF -f "$candidates" /var/lib/dpkg/info/*.list 2>/dev/null || true)

status=0
for cmd in $(printf '%s\n' "${!callers[@]}" | sort); do
    if [ -z "${where[$cmd]:-}" ]; then
        echo "${callers[$cmd]% }: '$cmd' is not installed; add its package to KX_PACKAGES" >&2
        status=1
        continue
    fi
    pkg=
    for p in ${where[$cmd]}; do
        for candidate in "$p" "${p#/usr}" "/usr${p#/usr}"; do
            [ -n "$pkg" ] || pkg=${owner[$candidate]:-}
        done
    done
    if [ -z "$pkg" ] || [ -z "${allowed[$pkg]:-}" ]; then
        echo "${callers[$cmd]% }: '$cmd' comes from ${pkg:-no package}, which KX_PACKAGES does not list" >&2
        status=1
    fi
done
exit $status
