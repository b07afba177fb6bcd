# shellcheck shell=bash
# Sourced by the tray tests, the desktop session and the benchmark: a headless sway of the caller's own.
#   sway_start WIDTHxHEIGHT   starts sway on a headless output of that size, in the caller's XDG_RUNTIME_DIR
#                             (mode 0700), exports WAYLAND_DISPLAY and SWAYSOCK and sets SWAY_PID; a compositor
#                             that is missing or does not come up ends the calling command with why.
#   sway_stop                 ends it and waits for it
# sway refuses to run as root, so as root it runs in a user namespace that maps root to an ordinary user. The
# headless backend and the pixman renderer need no GPU and no seat; without them sway looks for both and fails.

sway_start() {
    if ! command -v sway >/dev/null; then
        echo "FAILED: start sway: it is not installed (tools/install-deps.sh)" >&2
        exit 1
    fi
    local config log socket
    config=$XDG_RUNTIME_DIR/sway.config
    log=$XDG_RUNTIME_DIR/sway.log
    # A new window takes the focus, as on a desktop; a window that asks for activation with a token gets it,
    # and one without a token is marked urgent.
    cat >"$config" <<CONFIG
xwayland disable
output HEADLESS-1 resolution $1 position 0 0
default_border normal
focus_on_window_activation smart
CONFIG
    local run=(sway -c "$config")
    [ "$(id -u)" -eq 0 ] && run=(unshare --user --map-user=1000 --map-group=1000 "${run[@]}")
    # In a session of its own, so that Ctrl+C in the terminal reaches only the calling command.
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        setsid "${run[@]}" >"$log" 2>&1 9>&- </dev/null &
    SWAY_PID=$!
    for _ in $(seq 200); do
        socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit)
        if [ -n "$socket" ] && SWAYSOCK=$socket swaymsg -t get_outputs >/dev/null 2>&1; then
            export SWAYSOCK=$socket
            WAYLAND_DISPLAY=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -printf '%f\n' -quit)
            export WAYLAND_DISPLAY
            return
        fi
        kill -0 "$SWAY_PID" 2>/dev/null || break
        sleep 0.05
    done
    echo "FAILED: start sway. Its output:" >&2
    sed 's/^/  | /' "$log" >&2
    sway_stop
    exit 1
}

sway_stop() {
    if [ -n "${SWAY_PID:-}" ]; then
        kill "$SWAY_PID" 2>/dev/null
        wait "$SWAY_PID" 2>/dev/null
    fi
    SWAY_PID=""
    return 0
}
