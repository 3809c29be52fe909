# Helpers for end-to-end tests: a private X server and window look-ups.

# Each test starts its own server on a display number no other server holds:
# neither a lock file nor a socket, also an abstract one, which a server whose
# files were removed keeps and which clients would reach first. Two tests
# choosing the same number at once: the lock lets one win, the other tries
# another. -displayfd tells when the server is ready. -noreset: by default
# the server resets each time its last client leaves (every xdotool call),
# and a program connecting during a reset is refused.
kx_start_x() {
    local fdfile n
    fdfile=$(mktemp)
    for _ in $(seq 1 20); do
        n=$((100 + RANDOM % 900))
        [ -e "/tmp/.X$n-lock" ] && continue
        grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix && continue
        : >"$fdfile"
        Xvfb ":$n" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1 &
        KX_XVFB_PID=$!
        for _ in $(seq 1 100); do
            if [ -s "$fdfile" ]; then
                export DISPLAY=":$n"
                rm -f "$fdfile"
                for _ in $(seq 1 50); do
                    xdotool getmouselocation >/dev/null 2>&1 && return 0
                    sleep 0.1
                done
                echo "no X server" >&2
                return 1
            fi
            kill -0 "$KX_XVFB_PID" 2>/dev/null || break # another server took the number
            sleep 0.1
        done
        kill "$KX_XVFB_PID" 2>/dev/null || true
    done
    rm -f "$fdfile"
    echo "no X server" >&2
    return 1
}

# The common start of a test: a private work folder "$work" and settings
# file "$conf", removed at exit together with the program started as "$pid",
# the window manager and the X server. A program that has already ended must
# not stop the rest of the clean-up (errexit holds in the trap too).
kx_begin() {
    work=$(mktemp -d)
    pid=
    trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; kx_stop_x; rm -rf "$work"' EXIT
    export XDG_CONFIG_HOME="$work/config"
    conf="$XDG_CONFIG_HOME/Tarnwick/Kestrix.conf"
    mkdir -p "$(dirname "$conf")"
}

# Ends the test with a message; a test may define its own to leave more
# behind (a picture of the screen).
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

kx_stop_x() {
    [ -n "${KX_WM_PID:-}" ] && kill "$KX_WM_PID" 2>/dev/null || true
    [ -n "${KX_XVFB_PID:-}" ] && kill "$KX_XVFB_PID" 2>/dev/null || true
}

# The one screenshot tool: the whole screen or a part of it as a PNG file,
# the colour of one pixel, the colours of a picture.
#     kx_screenshot OUT.png [X Y W H]
#     kx_pixel X Y               prints #rrggbb
#     kx_colours FILE.png        prints every colour, #RRGGBB a line
kx_screen_grab() {
    "${KX_SCREEN_GRAB:-${KESTRIX_BUILD_DIR:?}/tests/e2e/tools/kx_screen_grab}" "$@"
}
kx_screenshot() { kx_screen_grab "$@"; }
kx_pixel() { kx_screen_grab --pixel "$1" "$2"; }
kx_colours() { kx_screen_grab --colours "$1"; }

# Waits up to 5 s until the pixel has the colour (painting is asynchronous);
# says what is there when it does not.
kx_wait_pixel() {
    local got=""
    for _ in $(seq 1 50); do
        got=$(kx_pixel "$1" "$2")
        [ "$got" = "$3" ] && return 0
        sleep 0.1
    done
    echo "pixel $1,$2 is $got, not $3" >&2
    return 1
}

# Waits up to 10 s (or the seconds after -t) until the command (with its
# arguments) succeeds.
#     kx_until [-t SECONDS] COMMAND [ARG...]
kx_until() {
    local tries=100
    if [ "$1" = -t ]; then
        tries=$(($2 * 10))
        shift 2
    fi
    for _ in $(seq 1 "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# A checksum of what a part of the screen shows now.
kx_region_sum() {
    local shot
    shot=$(mktemp --suffix=.png)
    kx_screenshot "$shot" "$@"
    md5sum <"$shot" | cut -d' ' -f1
    rm -f "$shot"
}

# The window's inside (without the frame) as "X Y W H" on the screen.
kx_window_rect() {
    local info
    info=$(xwininfo -id "$1") || return 1
    sed -n 's/.*Absolute upper-left X: *//p; s/.*Absolute upper-left Y: *//p; s/^ *Width: *//p; s/^ *Height: *//p' \
        <<<"$info" | tr '\n' ' ' | sed 's/ $//'
    echo
}

# Whether the process has ended (or was never there).
kx_ended() { ! kill -0 "$1" 2>/dev/null; }

# The window's status bar as "X Y W H" on the screen: its bottom 22 pixels,
# where the caret's place, the size and the input mode show.
kx_status_region() {
    local x y w h
    read -r x y w h < <(kx_window_rect "$1")
    echo "$x $((y + h - 22)) $w 22"
}

# Presses the keys and waits up to 10 s until the region "X Y W H" shows
# something else; fails naming the keys that changed nothing, so a dropped
# key fails where it was lost.
#     kx_keys_change "X Y W H" KEY...
kx_keys_change() {
    local region=$1 before
    shift
    # shellcheck disable=SC2086
    before=$(kx_region_sum $region)
    xdotool key --delay 40 "$@"
    kx_until kx_region_differs "$region" "$before" || fail "the keys '$*' changed nothing on the screen"
}
kx_region_differs() {
    # shellcheck disable=SC2086
    [ "$(kx_region_sum $1)" != "$2" ]
}

# Presses the keys and waits up to 10 s until the window's title is the text.
kx_keys_title() {
    local win=$1 title=$2
    shift 2
    xdotool key --delay 40 "$@"
    kx_until kx_title_is "$win" "$title" ||
        fail "after the keys '$*' the title is '$(xdotool getwindowname "$win")', not '$title'"
}
kx_title_is() { [ "$(xdotool getwindowname "$1")" = "$2" ]; }

# The number of pop-up windows (menus, tooltips) of a program shown now:
# override-redirect windows of its class.
kx_popup_count() {
    local n=0 id
    for id in $(xdotool search --onlyvisible --classname "$1" 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && n=$((n + 1))
    done
    echo "$n"
}

# A picture of one window with its frame (as the window manager draws it).
kx_window_shot() {
    local x y w h fl=0 fr=0 ft=0 fb=0
    read -r x y w h < <(kx_window_rect "$1")
    read -r fl fr ft fb < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //; s/,//gp') || true
    kx_screenshot "$2" $((x - ${fl:-0})) $((y - ${ft:-0})) $((w + ${fl:-0} + ${fr:-0})) $((h + ${ft:-0} + ${fb:-0}))
}

# The outer rectangle "X Y W H" of the program's one pop-up shown now.
kx_popup_geometry() {
    local id info
    for id in $(xdotool search --onlyvisible --classname "$1" 2>/dev/null); do
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q 'Override Redirect State: yes' <<<"$info" || continue
        sed -n 's/.*Absolute upper-left X: *//p; s/.*Absolute upper-left Y: *//p; s/^ *Width: *//p; s/^ *Height: *//p' \
            <<<"$info" | tr '\n' ' '
        echo
        return 0
    done
    return 1
}

# Waits up to 20 s for a visible window whose name matches the pattern and
# prints its id.
kx_wait_window() {
    for _ in $(seq 1 200); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "window '$1' did not appear" >&2
    kill -0 "${KX_XVFB_PID:-0}" 2>/dev/null || echo "the X server on $DISPLAY has ended" >&2
    return 1
}

# A window manager on the private server, for tests that need focus and
# frames as a desktop gives them.
# Waits up to 30 s: on a loaded machine openbox can take long to announce
# its desktops; one that has ended is started once more.
kx_start_wm() {
    local tries=0
    openbox --sm-disable >/dev/null 2>&1 &
    KX_WM_PID=$!
    for _ in $(seq 1 300); do
        xdotool get_num_desktops >/dev/null 2>&1 && return 0
        if ! kill -0 "$KX_WM_PID" 2>/dev/null && [ $tries -eq 0 ]; then
            tries=1
            openbox --sm-disable >/dev/null 2>&1 &
            KX_WM_PID=$!
        fi
        sleep 0.1
    done
    echo "no window manager" >&2
    return 1
}

kx_stop_wm() {
    [ -n "${KX_WM_PID:-}" ] && kill "$KX_WM_PID" 2>/dev/null || true
}

# Waits up to 20 s until no visible window matches the pattern.
kx_wait_gone() {
    for _ in $(seq 1 200); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    echo "window '$1' did not go" >&2
    return 1
}

# Waits up to 20 s until the window with the focus is named as given.
kx_wait_active() {
    for _ in $(seq 1 200); do
        [ "$(xdotool getactivewindow getwindowname 2>/dev/null || true)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "window '$1' did not get the focus" >&2
    return 1
}
