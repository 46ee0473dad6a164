#!/usr/bin/env bash
# Replays built to cost without bound are stopped by the check's limits
# while the server answers others: one whose game runs on past the most
# frames a check plays, one that inflates to tens of megabytes of events
# (stopped by the CPU limit, and on another server by the memory limit).
source "$(dirname "$0")/common.bash"
start_server server --data-dir "$scratch/data" --no-realtime-check --workers 2 \
    --max-frames 2000 --check-cpu-seconds 2
play_daily "$scratch/game.wrp" >/dev/null

reject_reason() {
    local answer id
    answer="$(post_replay "$(new_token)" "$1" "HOSTILE")"
    id="$(echo "${answer#* }" | jq -r .id)"
    [ -n "$id" ] && [ "$id" != null ] || fail "not accepted for checking: $answer"
    await_submission "$id" 120 | jq -r 'select(.state == "rejected") | .reason'
}

# A game claimed to last for ever.
"$tool" "$scratch/game.wrp" "$scratch/forever.wrp" --frames 1000000000000
reason="$(reject_reason "$scratch/forever.wrp")"
case "$reason" in *"does not end within the check's 2000 frames"*) ;; *) fail "the endless game: $reason" ;; esac
echo "rejected: $reason"

# Four million events in a few hundred kilobytes: the work of reading them
# outlasts two seconds of CPU. Meanwhile the board and health answer.
"$tool" "$scratch/game.wrp" "$scratch/heavy.wrp" --input-moves 4000000
ls -l "$scratch/heavy.wrp" | awk '{print "the heavy replay: " $5 " bytes"}'
answer="$(post_replay "$(new_token)" "$scratch/heavy.wrp" "HEAVY")"
id="$(echo "${answer#* }" | jq -r .id)"
busy() { [ "$(curl -sf "$url/v1/submissions/$id" | jq -r .state)" = checking ]; }
wait_until 60 busy || fail "the heavy replay was never checked"
curl -sf --max-time 2 "$url/healthz" >/dev/null || fail "no health during the heavy check"
curl -sf --max-time 2 "$url/v1/board" >/dev/null || fail "no board during the heavy check"
reason="$(await_submission "$id" 120 | jq -r 'select(.state == "rejected") | .reason')"
case "$reason" in *"ran out of CPU time (2 s)"*) ;; *) fail "the heavy replay (CPU): $reason" ;; esac
echo "rejected: $reason"

# The same on a server that allows a check 200 MB.
start_server small --data-dir "$scratch/data-small" --no-realtime-check --check-memory-mb 200 --check-cpu-seconds 60
reason="$(reject_reason "$scratch/heavy.wrp")"
case "$reason" in *"ran out of memory"* | *"200 MB of memory at most"*) ;; *) fail "the heavy replay (memory): $reason" ;; esac
echo "rejected: $reason"
echo "PASS: hostile replays stopped by their limits"
