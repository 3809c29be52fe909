# Helpers for end-to-end tests: a private X server and window look-ups.

# Each test starts its own server on a display number no other server holds:
# neither a lock file nor a socket, also an abstract one, which a server whose
# files were removed keeps and which clients would reach first. Two tests
# choosing the same number at once: the lock lets one win, the other tries
# another. -displayfd tells when the server is ready.
kx_start_x() {
    local fdfile n
    fdfile=$(mktemp)
    for _ in $(seq 1 20); do
        n=$((100 + RANDOM % 900))
        [ -e "/tmp/.X$n-lock" ] && continue
        grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix && continue
        : >"$fdfile"
        Xvfb ":$n" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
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

kx_stop_x() {
    [ -n "${KX_WM_PID:-}" ] && kill "$KX_WM_PID" 2>/dev/null || true
    [ -n "${KX_XVFB_PID:-}" ] && kill "$KX_XVFB_PID" 2>/dev/null || true
}

# Starts openbox on the private server and waits (up to 30 s, the machine
# may be busy) until it manages windows: it announces itself on the root
# window.
kx_start_wm() {
    local config
    config=$(mktemp -d)
    XDG_CONFIG_HOME="$config" openbox --sm-disable >/dev/null 2>&1 &
    KX_WM_PID=$!
    for _ in $(seq 1 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "no window manager" >&2
    return 1
}

# Saves the whole screen as a PNG file.
kx_screenshot() {
    local xwd
    xwd=$(mktemp)
    xwd -root -silent >"$xwd"
    "${KX_XWD_TO_PNG:?the xwd converter is not built}" "$xwd" "$1"
    rm -f "$xwd"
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
kx_start_wm() {
    openbox --sm-disable >/dev/null 2>&1 &
    KX_WM_PID=$!
    for _ in $(seq 1 100); do
        xdotool get_num_desktops >/dev/null 2>&1 && return 0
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
