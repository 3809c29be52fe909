# Helpers for the kestrix-patch end-to-end tests: the tool, a scratch
# folder removed at exit, and a run that checks the exit status and a message.

tool="${KESTRIX_BUILD_DIR:?}/src/patch/cli/kestrix-patch"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# expect STATUS TEXT command...: runs the command with no input and fails
# unless it exits with STATUS and its messages hold TEXT (empty: anything).
# A run that does not end within a minute (a FIFO blocking it) fails too.
expect() {
    local want="$1" text="$2"; shift 2
    local got=0
    timeout 60 "$@" >"$work/out" 2>"$work/err" </dev/null || got=$?
    if [ "$got" -ne "$want" ] || [[ "$(cat "$work/err")" != *"$text"* ]]; then
        cat "$work/err" >&2
        fail "$* exited $got (expected $want${text:+ with \"$text\"})"
    fi
}

# same FILE CONTENT: the file holds exactly CONTENT.
same() {
    [ -f "$1" ] && [ "$(cat "$1")" = "$2" ] || fail "$1 holds \"$(cat "$1" 2>/dev/null)\", expected \"$2\""
}

# patch_file NAME LINES...: a patch file of the given lines, CR LF ended.
patch_file() {
    local name="$1"; shift
    printf '%s\r\n' "$@" >"$work/$name"
}
