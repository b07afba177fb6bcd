# Sourced by the run, test and benchmark commands: set-up steps that stop loudly, and the Windows builds.
#   step NAME COMMAND...     names the step and runs COMMAND with its output kept aside; if it fails, names the step, shows that
#                            output and ends the calling command with exit code 1
#   windows_dir ROOT ARCH    the cross build folder of an architecture (i686 or x86_64) under the build ROOT
#   windows_build ROOT ARCH [TARGET...]   configures and builds that folder (all targets, or the ones named)
#   test_jobs                how many tests ctest runs side by side: most of them wait on a clock (a person
#                            holding a stick, a device's time-out), so twice the cores, and at least 4
#   ctest_counts LOG         sets TESTS_PASSED, TESTS_FAILED and TESTS_SKIPPED from a ctest run's output;
#                            a run without ctest's closing line counts as one failure

step() {
    local name=$1 log status
    shift
    echo "-- $name"
    log=$(mktemp "${TMPDIR:-/tmp}/tarvik-step.XXXXXX")
    "$@" >"$log" 2>&1
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAILED: $name (exit code $status). Its output:" >&2
        tail -n 60 "$log" | sed 's/^/  | /' >&2
        rm -f "$log"
        exit 1
    fi
    rm -f "$log"
}

windows_dir() {
    case $2 in
    i686) echo "$1/win32" ;;
    x86_64) echo "$1/win64" ;;
    *) echo "unknown Windows architecture '$2' (i686 or x86_64)" >&2; return 1 ;;
    esac
}

windows_build() {
    local root=$1 arch=$2 dir
    shift 2
    dir=$(windows_dir "$root" "$arch") || exit 1
    step "configure the $arch Windows build" cmake -S "$STEPS_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$STEPS_ROOT/cmake/$arch-w64-mingw32.cmake"
    step "build the $arch Windows program${*:+ ($*)}" cmake --build "$dir" -j"$(nproc)" ${*:+--target "$@"}
}

test_jobs() {
    local jobs=$(($(nproc) * 2))
    [ "$jobs" -ge 4 ] || jobs=4
    echo "$jobs"
}

ctest_counts() {
    local line total failed
    line=$(grep -E '^[0-9]+% tests passed' "$1" | tail -n 1)
    if [ -z "$line" ]; then
        TESTS_PASSED=0 TESTS_FAILED=1 TESTS_SKIPPED=0
        return
    fi
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    failed=$(sed -E 's/.*, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    TESTS_SKIPPED=$(grep -c -E '^[[:space:]]*[0-9]+ - .*\(Skipped\)$' "$1")
    TESTS_FAILED=$failed
    TESTS_PASSED=$((total - failed - TESTS_SKIPPED))
}

STEPS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
