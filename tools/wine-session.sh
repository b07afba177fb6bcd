# Sourced by the run and test commands: a Wine prefix with a virtual desktop (taskbar and notification
# area), an X display, a persistent wineserver and the simulated HID devices' taps.
#   wine_session_start BUILD_DIR [own|user]   "user" takes $DISPLAY when there is one
#   wine_session_stop                          stops all of it again

wine_session_env() {
    export WINEPREFIX="$1/wine-prefix"
    export WINEARCH=win32
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export HOME="$1/wine-home"
    mkdir -p "$HOME"
    HIDSIM_DIR="$WINEPREFIX/drive_c/hidsim"
}

wine_session_display() {
    if [ "$1" = user ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        WINE_SESSION_XVFB=""
        return
    fi
    local n=91
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    WINE_SESSION_XVFB=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && return
        sleep 0.05
    done
    echo "Xvfb did not come up on :$n" >&2
    return 1
}

wine_session_prefix() {
    local stamp="$WINEPREFIX/.tarvik-ready"
    if [ ! -e "$stamp" ]; then
        rm -rf "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1
        wineserver -w
        local reg="$WINEPREFIX/tarvik.reg"
        cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="shell"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"shell"="1024x768"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\AppDefaults\TarvikRC.exe\DllOverrides]
"hid"="native"
"setupapi"="native"
REG
        wine reg import "$reg" >/dev/null 2>&1
        wineserver -w
        touch "$stamp"
    fi
}

wine_session_start() {
    local build=$1 display=${2:-own}
    wine_session_env "$build"
    wine_session_display "$display" || return 1
    wine_session_prefix
    wineserver -p
    # Start the prefix's services and desktop now, with no pipe of the caller's inherited: a test run that
    # started them would wait for them to close its output.
    wine cmd /c ver </dev/null >/dev/null 2>&1
    cp "$build/tests/e2e/hid_double/hid.dll" "$build/tests/e2e/hid_double/setupapi.dll" \
        "$WINEPREFIX/drive_c/windows/system32/"
    mkdir -p "$HIDSIM_DIR"
    : >"$HIDSIM_DIR/devices.txt"
    "$WINE_SESSION_TOOLS/../tests/e2e/hidsim/hidsim-taps" stop "$HIDSIM_DIR"
    "$WINE_SESSION_TOOLS/../tests/e2e/hidsim/hidsim-taps" start "$HIDSIM_DIR"
}

wine_session_stop() {
    [ -n "${HIDSIM_DIR:-}" ] && "$WINE_SESSION_TOOLS/../tests/e2e/hidsim/hidsim-taps" stop "$HIDSIM_DIR"
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
    if [ -n "${WINE_SESSION_XVFB:-}" ]; then
        kill "$WINE_SESSION_XVFB" 2>/dev/null
        wait "$WINE_SESSION_XVFB" 2>/dev/null
    fi
    return 0
}

WINE_SESSION_TOOLS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
