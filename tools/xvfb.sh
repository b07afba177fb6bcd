# shellcheck shell=bash
# Sourced by the Wine and desktop sessions and the tray tests: an Xvfb display of the caller's own.
#   xvfb_start WIDTHxHEIGHT   starts Xvfb on a display it picks itself, exports DISPLAY and sets XVFB_PID; a
#                             server that is missing or does not come up ends the calling command with why.

xvfb_start() {
    if ! command -v Xvfb >/dev/null; then
        echo "FAILED: start Xvfb: it is not installed (Debian package xvfb)" >&2
        exit 1
    fi
    local number log
    number=$(mktemp "${TMPDIR:-/tmp}/tarvik-display.XXXXXX")
    log=$(mktemp "${TMPDIR:-/tmp}/tarvik-xvfb.XXXXXX")
    # The server picks a free display itself; -noreset keeps it up while a last client (Wine's desktop)
    # restarts. In a session of its own, so that Ctrl+C in the terminal reaches only the calling command,
    # which stops it in turn. No descriptor but its own output goes with it, so it holds no caller's lock.
    setsid Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$number" >"$log" 2>&1 9>&- &
    XVFB_PID=$!
    for _ in $(seq 200); do
        if [ -s "$number" ]; then
            export DISPLAY=":$(tr -d '\n' <"$number")"
            rm -f "$number" "$log"
            return
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    echo "FAILED: start Xvfb. Its output:" >&2
    sed 's/^/  | /' "$log" >&2
    rm -f "$number" "$log"
    exit 1
}
