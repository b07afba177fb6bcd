# Sourced by the run, test and benchmark commands (after tools/steps.sh): a Wine prefix with a virtual desktop
# (taskbar and notification area), an X display, a persistent wineserver and the simulated HID devices' taps,
# for one Windows architecture. Every set-up step stops the calling command loudly when it fails.
#   wine_runnable_arches BUILD_ROOT     sets WINE_ARCHES to the architectures this host runs (or TARVIK_ARCH's),
#                                       WINE_EMULATED to those of them that run through qemu user emulation,
#                                       and prints one line that says which and why
#   wine_arches_native                  leaves only the natively run ones in WINE_ARCHES, for the demo and
#                                       the benchmarks, unless TARVIK_ARCH asks or none runs natively
#   wine_session_open ARCH BUILD_ROOT [own|user]    the locked prefix, a display and the wineserver
#   wine_session_start ARCH BUILD_ROOT [own|user]   all of it, with the test double and the taps;
#                                                   "user" takes $DISPLAY when there is one
#   wine_session_stop                    stops all of it again and lets the prefix go
#   wine_session_run COMMAND...          runs COMMAND as the session runs its Windows programs: through
#                                        emulation where its architecture is emulated (e.g. ctest)
#   wine_session_spawn COMMAND...        starts COMMAND as wine_session_run runs it, in the background and in a
#                                        session of its own, and sets WINE_SESSION_SPAWNED to its pid
#   wine_session_running PID             whether PID runs (is there and not a zombie)
#   wine_session_end PID                 waits up to 2 s for the child PID to end, then kills it
#   wine_env_for_prefix                  loader and wineserver for the prefix $WINEPREFIX names

source "$(dirname "${BASH_SOURCE[0]}")/steps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

WINE_SESSION_DESKTOP=$(cat "$(dirname "${BASH_SOURCE[0]}")/desktop-size")

WINE_SESSION_TOOLS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WINE_EMULATED=""

# On a host whose kernel executes no 32-bit code, the 32-bit Wine loader and everything it starts run through
# qemu-i386 (tools/emulate-i386), with the library that WINE_EMULATOR names; empty: natively.
wine_session_run() {
    if [ -n "${WINE_EMULATOR:-}" ]; then
        "$WINE_SESSION_TOOLS/emulate-i386" "$WINE_EMULATOR" "$@"
    else
        "$@"
    fi
}

# The process itself, not a shell around it: a signal to the caller's process group (a closed terminal, a time-out)
# reaches neither it nor what it starts, and the caller, which ends it in turn, waits for the right process.
wine_session_spawn() {
    if [ -n "${WINE_EMULATOR:-}" ]; then
        setsid "$WINE_SESSION_TOOLS/emulate-i386" "$WINE_EMULATOR" "$@" 9>&- &
    else
        setsid "$@" 9>&- &
    fi
    WINE_SESSION_SPAWNED=$!
}

wine_session_running() { kill -0 "$1" 2>/dev/null && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }

wine_session_end() {
    local _
    for _ in $(seq 20); do
        wine_session_running "$1" || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 0
}

# Nothing started here inherits the prefix's lock (fd 9): only this command holds it, so it ends with it.
wine() { wine_session_run "$WINELOADER" "$@" 9>&-; }
wineserver() { "$WINESERVER" "$@" 9>&-; }

# Debian's wine script takes the 32-bit loader whenever wine32 is installed, even on a host that cannot run
# it, so the loader is chosen here. One 64-bit wineserver serves both.
wine_loader_env() {
    case $1 in
    i686) export WINEARCH=win32 WINELOADER=/usr/lib/wine/wine ;;
    x86_64) export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64 ;;
    esac
    export WINESERVER=/usr/lib/wine/wineserver64
}

wine_env_for_prefix() {
    if [ -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
        wine_loader_env x86_64
    else
        wine_loader_env i686
        # The test command built the emulation's library beside the prefix where the loader needs it.
        /usr/lib/wine/wine --version >/dev/null 2>&1 || WINE_EMULATOR=$(dirname "$WINEPREFIX")/qemu-wine32.so
    fi
}

# Absolute: every process the loader starts preloads it, from its own working folder.
wine_emulation_library() {
    realpath -m "$(windows_dir "$1" i686)/qemu-wine32.so"
}

wine_session_env() {
    local arch=$1 build
    build=$(windows_dir "$2" "$arch") || exit 1
    # Wine takes only an absolute prefix path.
    build=$(realpath -m "$build")
    WINE_SESSION_BUILD=$build
    wine_loader_env "$arch"
    WINE_EMULATOR=""
    if [[ " $WINE_EMULATED " == *" $arch "* ]]; then
        WINE_EMULATOR=$(wine_emulation_library "$2")
    fi
    export WINEPREFIX="$build/wine-prefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # Under qemu, winedbg --auto does not finish with a crashed process (seen over a crashed winedevice), and
    # the prefix's set-up would wait for it forever: there a crash just ends the process.
    [ -n "$WINE_EMULATOR" ] && WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d"
    export HOME="$build/wine-home"
    HIDSIM_DIR="$WINEPREFIX/drive_c/hidsim"
    step "make the Wine home folder $HOME" mkdir -p "$HOME"
}

# One run at a time per build folder: a second one would stop the first one's wineserver and taps.
wine_session_lock() {
    exec 9>"$WINE_SESSION_BUILD/wine-prefix.lock" || {
        echo "FAILED: lock $WINE_SESSION_BUILD/wine-prefix.lock" >&2
        exit 1
    }
    WINE_SESSION_LOCKED=1
    flock -n 9 && return
    echo "Another run is using $WINEPREFIX (its wineserver and taps); waiting up to 30 minutes for it to end."
    flock -w 1800 9 && return
    echo "FAILED: $WINEPREFIX stayed in use by another run for 30 minutes" >&2
    exit 1
}

wine_session_display() {
    if [ "$1" = user ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        WINE_SESSION_XVFB=""
        return
    fi
    xvfb_start "$WINE_SESSION_DESKTOP"
    WINE_SESSION_XVFB=$XVFB_PID
    # Without an address, libdbus would start a session bus for this display (dbus-launch), which outlives it:
    # an address of no transport gives Wine no bus instead.
    if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
        export DBUS_SESSION_BUS_ADDRESS=disabled:
        WINE_SESSION_NO_BUS=1
    fi
}

wine_session_registry() {
    cat >"$HOME/tarvik.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="shell"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"shell"="$WINE_SESSION_DESKTOP"

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\TarvikRC.exe\\DllOverrides]
"hid"="native"
"setupapi"="native"
REG
    wine reg import "$HOME/tarvik.reg" && wineserver -w
}

wine_session_boot() {
    wine wineboot -i && wineserver -w && [ -f "$WINEPREFIX/system.reg" ]
}

# The stamp is written last: a prefix that a failed or interrupted run left half-made is made anew.
wine_session_prefix() {
    local stamp="$WINEPREFIX/.tarvik-ready"
    [ -e "$stamp" ] && return
    step "remove the half-made prefix $WINEPREFIX" rm -rf "$WINEPREFIX"
    step "wineboot: make the $WINEARCH prefix $WINEPREFIX" wine_session_boot
    step "import the prefix's registry settings" wine_session_registry
    step "mark the prefix ready" touch "$stamp"
}

wine_session_doubles() {
    local build=$WINE_SESSION_BUILD system=$WINEPREFIX/drive_c/windows
    cp "$build/tests/e2e/hid_double/hid.dll" "$build/tests/e2e/hid_double/setupapi.dll" "$system/system32/" || return
    # A 32-bit program in the 64-bit prefix (the installer's) loads its DLLs from syswow64.
    local doubles32=$build/../win32/tests/e2e/hid_double
    if [ "$WINEARCH" = win64 ] && [ -f "$doubles32/hid.dll" ]; then
        cp "$doubles32/hid.dll" "$doubles32/setupapi.dll" "$system/syswow64/"
    fi
}

wine_session_taps() {
    mkdir -p "$HIDSIM_DIR" && : >"$HIDSIM_DIR/devices.txt" &&
        "$WINE_SESSION_TAPS" stop "$HIDSIM_DIR" &&
        "$WINE_SESSION_TAPS" start "$HIDSIM_DIR" 9>&-
}

wine_session_open() {
    wine_session_env "$1" "$2"
    wine_session_lock
    wine_session_display "${3:-own}"
    wine_session_prefix
    step "start the persistent wineserver" wineserver -p
    # Start the prefix's services and desktop now, with no pipe of the caller's inherited: a later program
    # that started them would make its caller wait for them to close its output. Like the display, they run
    # in a session of their own.
    step "start the prefix's services and desktop" wine_session_run setsid "$WINELOADER" cmd /c ver </dev/null 9>&-
    step "start the desktop for the whole session" wine_session_keep_desktop
}

# Wine closes the desktop about 3 s after its last program ends, and the next program starts it again: a
# program that comes while it closes waits for the new one, which can take longer than a test
# waits for the program's windows. Under qemu the start takes longer still than the 10 s a program waits for
# it ("The explorer process failed to start"). So the session starts the desktop once, by itself, and it lasts
# until the session stops.
wine_session_keep_desktop() {
    wine_session_spawn "$WINELOADER" explorer.exe "/desktop=shell,$WINE_SESSION_DESKTOP" </dev/null >/dev/null 2>&1
    WINE_SESSION_DESKTOP_PID=$WINE_SESSION_SPAWNED
    for _ in $(seq 600); do
        xdotool search --name 'Wine desktop' >/dev/null 2>&1 && return 0
        kill -0 "$WINE_SESSION_DESKTOP_PID" 2>/dev/null || return 1
        sleep 0.5
    done
    echo "the desktop did not come up in 300 s"
    return 1
}

wine_session_start() {
    wine_session_open "$@"
    step "install the HID test double into the prefix" wine_session_doubles
    step "start the simulated devices' taps" wine_session_taps
}

# Every step is bounded: a stop that a signal started must end, even with a process that hangs.
wine_session_stop() {
    [ -n "${HIDSIM_DIR:-}" ] && "$WINE_SESSION_TAPS" stop "$HIDSIM_DIR"
    # The server kills every Wine process of the prefix as it goes.
    [ -n "${WINEPREFIX:-}" ] && timeout -k 1 3 "$WINESERVER" -k 9>&- 2>/dev/null
    [ -n "${WINE_SESSION_DESKTOP_PID:-}" ] && wine_session_end "$WINE_SESSION_DESKTOP_PID"
    if [ -n "${WINE_SESSION_XVFB:-}" ]; then
        kill "$WINE_SESSION_XVFB" 2>/dev/null
        wine_session_end "$WINE_SESSION_XVFB"
    fi
    [ -n "${WINE_SESSION_LOCKED:-}" ] && exec 9>&-
    [ -n "${WINE_SESSION_NO_BUS:-}" ] && unset DBUS_SESSION_BUS_ADDRESS
    unset HIDSIM_DIR WINEPREFIX WINE_SESSION_XVFB WINE_SESSION_LOCKED WINE_SESSION_DESKTOP_PID WINE_SESSION_NO_BUS
    return 0
}

# Runs each architecture's probe in the 64-bit prefix, where Wine starts a 32-bit program with its 32-bit
# loader: what this host really executes, whatever is installed. Where the 32-bit one does not run natively,
# the 32-bit loader is tried through qemu user emulation, which the tests then use for it.
wine_runnable_arches() {
    local root=$1 arch output wanted loader library
    wanted=${TARVIK_ARCH:-auto}
    case $wanted in
    auto | all | i686 | x86_64) ;;
    *) echo "FAILED: TARVIK_ARCH='$wanted' (use i686, x86_64 or all)" >&2; exit 1 ;;
    esac
    windows_build "$root" i686 arch_probe
    windows_build "$root" x86_64 arch_probe
    wine_session_open x86_64 "$root" own
    WINE_ARCHES=""
    WINE_EMULATED=""
    local reasons=""
    for arch in i686 x86_64; do
        output=$(wine_arch_probe "$root" "$arch")
        if grep -q '^tarvik arch probe: ' <<<"$output"; then
            WINE_ARCHES="$WINE_ARCHES $arch"
            continue
        fi
        reasons="$reasons; $arch Windows programs do not run here natively: $(tail -n 1 <<<"$output")"
        [ "$arch" = i686 ] || continue
        if ! loader=$(/usr/lib/wine/wine --version 2>&1); then
            reasons="$reasons, and the 32-bit Wine loader: ${loader##*: }"
        fi
        [ "$wanted" = x86_64 ] && continue
        library=$(wine_emulation_library "$root")
        step "build the library that 32-bit Wine needs under qemu-i386" "$WINE_SESSION_TOOLS/qemu-wine32/build" "$library"
        # The 32-bit loader in the 64-bit prefix does not find its DLLs under qemu (c0000135), so the emulation
        # is probed with the loader itself; the 32-bit prefix is made and checked by the session that uses it.
        output=$(WINE_EMULATOR=$library wine_session_run /usr/lib/wine/wine --version </dev/null 2>&1)
        if grep -q '^wine-' <<<"$output"; then
            WINE_ARCHES="$WINE_ARCHES $arch"
            WINE_EMULATED=$arch
        else
            reasons="$reasons, nor through qemu user emulation: $(tail -n 1 <<<"$output")"
        fi
    done
    wine_session_stop
    WINE_ARCHES=${WINE_ARCHES# }
    case $wanted in
    auto)
        if [ -z "$WINE_ARCHES" ]; then
            echo "FAILED: Wine runs no Windows program on this host${reasons}" >&2
            exit 1
        fi
        echo "Windows programs run here as: $(wine_arches_described) (probed under Wine${reasons})"
        ;;
    *)
        [ "$wanted" = all ] && wanted="i686 x86_64"
        for arch in $wanted; do
            if [[ " $WINE_ARCHES " != *" $arch "* ]]; then
                echo "FAILED: TARVIK_ARCH asks for $arch, but$(sed -n "s/.*; \($arch [^;]*\).*/ \1/p" <<<"$reasons")" >&2
                exit 1
            fi
        done
        WINE_ARCHES=$wanted
        echo "Windows programs run here as: $(wine_arches_described) (chosen by TARVIK_ARCH${reasons})"
        ;;
    esac
}

# Emulation is for the tests: a demo or a benchmark through qemu would show qemu's pace, not the program's.
# Unless TARVIK_ARCH asks for it, an emulated architecture leaves WINE_ARCHES where another one runs natively.
wine_arches_native() {
    if [ -n "${TARVIK_ARCH:-}" ] || [ -z "$WINE_EMULATED" ] || [ "$WINE_ARCHES" = "$WINE_EMULATED" ]; then
        return 0
    fi
    WINE_ARCHES=$(tr ' ' '\n' <<<"$WINE_ARCHES" | grep -vx "$WINE_EMULATED" | paste -sd ' ')
    echo "Runs $WINE_ARCHES natively; TARVIK_ARCH=$WINE_EMULATED asks for $WINE_EMULATED through qemu user emulation"
    WINE_EMULATED=""
}

wine_arch_probe() {
    local output
    output=$(wine "$(windows_dir "$1" "$2")/tools/arch-probe/arch_probe.exe" </dev/null 2>&1)
    echo "${output//$'\r'/}"
}

# "i686 through qemu user emulation, x86_64": WINE_ARCHES, each with how it runs here.
wine_arches_described() {
    local arch described=""
    for arch in $WINE_ARCHES; do
        described="$described, $arch"
        [[ " $WINE_EMULATED " == *" $arch "* ]] && described="$described through qemu user emulation"
    done
    echo "${described#, }"
}

WINE_SESSION_TAPS=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/e2e/hidsim/hidsim-taps
