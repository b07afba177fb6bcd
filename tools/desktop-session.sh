# shellcheck shell=bash
# Sourced by the Linux demo and benchmark: a desktop session of their own for tarvik-rc-gui.
#   desktop_session_start user|own   a display (user: the Wayland session of $WAYLAND_DISPLAY when it is
#                                    there, else $DISPLAY when it answers, else an Xvfb display of its own;
#                                    own: always Xvfb), scratch XDG folders, so that nothing reads or writes
#                                    the user's configuration, and a private D-Bus session bus;
#                                    DESKTOP_SESSION_PLATFORM says which: wayland or x11
#   desktop_session_stop             stops what desktop_session_start started and removes the scratch folders
# Each step that fails ends the calling command with its name and output.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

desktop_session_start() {
    # The compositor's socket is named relative to the user's runtime folder, which the scratch one replaces.
    local wayland=""
    if [ "$1" = user ] && [ -n "${WAYLAND_DISPLAY:-}" ]; then
        wayland=$WAYLAND_DISPLAY
        [ "${wayland#/}" = "$wayland" ] && wayland=${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$wayland
        [ -S "$wayland" ] || wayland=""
    fi
    DESKTOP_SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-session.XXXXXX")
    export XDG_CONFIG_HOME=$DESKTOP_SESSION_DIR/config XDG_CACHE_HOME=$DESKTOP_SESSION_DIR/cache
    export XDG_DATA_HOME=$DESKTOP_SESSION_DIR/data XDG_RUNTIME_DIR=$DESKTOP_SESSION_DIR/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    DESKTOP_SESSION_XVFB=""
    if [ -n "$wayland" ]; then
        DESKTOP_SESSION_PLATFORM=wayland
        export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$wayland
    else
        DESKTOP_SESSION_PLATFORM=x11
        # Qt would take a Wayland compositor that answers over the X display.
        export QT_QPA_PLATFORM=xcb
        unset WAYLAND_DISPLAY
        desktop_session_display "$1"
    fi
    desktop_session_bus
}

desktop_session_display() {
    DESKTOP_SESSION_XVFB=""
    if [ "$1" = user ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return
    fi
    xvfb_start 1280x800
    DESKTOP_SESSION_XVFB=$XVFB_PID
}

# The bus forks into the background; its process ID is kept to end it.
desktop_session_bus() {
    local output
    if ! output=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>&1); then
        echo "FAILED: start a D-Bus session bus. Its output:" >&2
        echo "  | $output" >&2
        exit 1
    fi
    export DBUS_SESSION_BUS_ADDRESS
    { read -r DBUS_SESSION_BUS_ADDRESS; read -r DESKTOP_SESSION_BUS; } <<<"$output"
}

desktop_session_stop() {
    if [ -n "${DESKTOP_SESSION_BUS:-}" ]; then
        kill "$DESKTOP_SESSION_BUS" 2>/dev/null
        # The bus is no child of this shell: wait for it by polling.
        while kill -0 "$DESKTOP_SESSION_BUS" 2>/dev/null; do sleep 0.05; done
    fi
    if [ -n "${DESKTOP_SESSION_XVFB:-}" ]; then
        kill "$DESKTOP_SESSION_XVFB" 2>/dev/null
        wait "$DESKTOP_SESSION_XVFB" 2>/dev/null
    fi
    [ -n "${DESKTOP_SESSION_DIR:-}" ] && rm -rf "$DESKTOP_SESSION_DIR"
    unset DESKTOP_SESSION_BUS DESKTOP_SESSION_XVFB DESKTOP_SESSION_DIR DESKTOP_SESSION_PLATFORM
    return 0
}
