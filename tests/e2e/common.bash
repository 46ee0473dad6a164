# Shared by the end-to-end scripts (sourced, not a test of its own): the
# program and the probes built next to it, a scratch folder, and running the
# window on a virtual X display with a silent audio driver.
set -euo pipefail

program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
bin="$(dirname "$program")"
png_probe="$bin/png_probe"
dump_probe="$bin/dump_probe"
# Screenshots stay here for a person to look at.
shots="$bin/e2e-screenshots"
mkdir -p "$shots"

if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed (scripts/setup installs the xvfb package)"
    exit 77
fi

scratch="$(mktemp -d)"
[ -z "${KEEP_SCRATCH:-}" ] || echo "scratch: $scratch"
trap '[ -n "${KEEP_SCRATCH:-}" ] || rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy

# Runs a command on a fresh 1280x720 virtual display.
on_display() {
    xvfb-run -a -s "-screen 0 1280x720x24" "$@"
}

fail() {
    echo "FAIL: $*"
    exit 1
}

# "key=value ..." -> value of key
field() {
    local line="$1" key="$2"
    for part in $line; do
        if [ "${part%%=*}" = "$key" ]; then echo "${part#*=}"; return; fi
    done
}


# Waiting for what the program says (tests/e2e/waits.bash).
source "$(dirname "${BASH_SOURCE[0]}")/waits.bash"
