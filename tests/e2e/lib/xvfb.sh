# Helpers for end-to-end tests: a private X server and window look-ups.

# Xvfb picks a free display number itself and tells it on a descriptor,
# so tests running side by side never race for the same one.
kx_start_x() {
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    KX_XVFB_PID=$!
    for _ in $(seq 1 100); do
        if [ -s "$fdfile" ]; then
            export DISPLAY=":$(head -n1 "$fdfile")"
            rm -f "$fdfile"
            for _ in $(seq 1 50); do
                xdotool getmouselocation >/dev/null 2>&1 && return 0
                sleep 0.1
            done
            break
        fi
        sleep 0.1
    done
    rm -f "$fdfile"
    echo "no X server" >&2
    return 1
}

kx_stop_x() {
    [ -n "${KX_XVFB_PID:-}" ] && kill "$KX_XVFB_PID" 2>/dev/null || true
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
