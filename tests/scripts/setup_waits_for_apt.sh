# scripts/setup, on a machine where every package is missing and another apt
# holds the lock: it says that it waits, and asks apt to wait for the lock
# (apt's own lock timeout) in both of its calls. apt, dpkg-query and the
# Box2D build are stand-ins that note how they were called.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/scripts" "$scratch/bin"
cp "$root/scripts/setup" "$scratch/scripts/setup"
printf '#!/bin/sh\nexit 0\n' >"$scratch/scripts/box2d-build"
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/dpkg-query"
printf '#!/bin/sh\necho "apt-get $*" >>"%s/apt.log"\n' "$scratch" >"$scratch/bin/apt-get"
printf '#!/bin/sh\n"$@"\n' >"$scratch/bin/sudo"
chmod +x "$scratch/scripts/"* "$scratch/bin/"*

said="$(PATH="$scratch/bin:$PATH" APT_LOCK_TIMEOUT=42 bash "$scratch/scripts/setup" 2>&1)"
echo "$said"
cat "$scratch/apt.log"
fail() { echo "FAIL: $*"; exit 1; }
grep -q "waiting up to 42 s for apt's lock" <<<"$said" || fail "setup does not say that it waits for apt's lock"
[ "$(grep -c -- '-o DPkg::Lock::Timeout=42 update' "$scratch/apt.log")" -eq 1 ] || fail "apt-get update does not wait"
[ "$(grep -c -- '-o DPkg::Lock::Timeout=42 install' "$scratch/apt.log")" -eq 1 ] || fail "apt-get install does not wait"
echo "PASS"
