# Sourced by common.bash, and by the scripts a test runs on the virtual
# display, which need no scratch folder of their own.
declare -F fail >/dev/null || fail() {
    echo "FAIL: $*"
    exit 1
}

# Waiting for the program, never for the clock: the game in the window says
# each frame it runs ("frame N") and each pause with --progress, and a test
# waits until that output shows what it needs, for up to a generous two
# minutes (a busy machine is slow, not wrong).
wait_timeout=120

# The number of the last frame in a --progress log, 0 before the first.
last_frame() {
    local n
    n="$(grep '^frame ' "$1" 2>/dev/null | tail -1 | cut -d' ' -f2)"
    echo "${n:-0}"
}

# Waits until a --progress log shows frame N or later.
wait_for_frame() {
    local log="$1" n="$2" start=$SECONDS
    until [ "$(last_frame "$log")" -ge "$n" ]; do
        [ $((SECONDS - start)) -lt "$wait_timeout" ] || { cat "$log"; fail "frame $n did not come within $wait_timeout s"; }
        sleep 0.05
    done
}

# Waits until a line matching PATTERN (grep -E) stands after line AFTER of
# the log (0: anywhere); prints that line's number. Called as $(...): on
# time-out it says so on stderr and fails, for the caller's "|| exit 1".
wait_for_line() {
    local log="$1" pattern="$2" after="${3:-0}" start=$SECONDS at
    while :; do
        at="$(tail -n +"$((after + 1))" "$log" 2>/dev/null | grep -nE -m1 "$pattern" | cut -d: -f1)"
        [ -z "$at" ] || { echo $((after + at)); return; }
        [ $((SECONDS - start)) -lt "$wait_timeout" ] || {
            cat "$log" >&2
            echo "FAIL: no line /$pattern/ within $wait_timeout s" >&2
            exit 1
        }
        sleep 0.05
    done
}
