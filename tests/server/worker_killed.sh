#!/usr/bin/env bash
# A worker killed with SIGKILL in the middle of a check: its claim lapses and
# another worker takes it; the submission is verified once, with the game's
# score. The HTTP server checks nothing itself here (--workers 0); the
# workers are processes of their own (--worker-only) on the same store.
source "$(dirname "$0")/common.bash"
start_server server --data-dir "$scratch/data" --no-realtime-check --workers 0
score="$(play_daily "$scratch/game.wrp")"
token="$(new_token)"
answer="$(post_replay "$token" "$scratch/game.wrp" "SURVIVOR")"
id="$(echo "${answer#* }" | jq -r .id)"

"$server_bin" --worker-only --data-dir "$scratch/data" --secret-file "$scratch/secret" --no-realtime-check \
    --lease-seconds 3 >"$scratch/worker1.log" 2>&1 &
worker=$!
pids+=("$worker")
# Mid-check: the worker's child (whirligo-server --verify) is running.
checking() { pgrep -P "$worker" >/dev/null; }
wait_until 60 checking || fail "the first worker never started a check"
[ "$(curl -sf "$url/v1/submissions/$id" | jq -r .state)" = checking ] || fail "not claimed"
kill -KILL "$worker"
wait "$worker" 2>/dev/null || true
[ "$(curl -sf "$url/v1/submissions/$id" | jq -r .state)" = checking ] || fail "the dead worker's claim vanished"

"$server_bin" --worker-only --data-dir "$scratch/data" --secret-file "$scratch/secret" --no-realtime-check \
    --lease-seconds 3 >"$scratch/worker2.log" 2>&1 &
pids+=($!)
result="$(await_submission "$id" 60)"
[ "$(echo "$result" | jq -r .state)" = verified ] || fail "after the kill: $result"
[ "$(echo "$result" | jq -r .score)" = "$score" ] || fail "score after the kill: $result (the game's: $score)"
[ "$(curl -sf "$url/v1/board?date=$day" | jq '.entries | length')" = 1 ] || fail "counted more than once"
echo "PASS: the claim of a killed worker was taken again and counted once"
