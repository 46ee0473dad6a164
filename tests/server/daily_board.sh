#!/usr/bin/env bash
# A scripted daily game recorded headless, submitted over HTTP, verified and
# on the board with the score the game computed; its replay served back as
# sent; a copy with its score edited gets the re-simulated score, one with
# its input altered gets what that input scores, never the claimed one.
source "$(dirname "$0")/common.bash"
store_args=(--data-dir "$scratch/data")
if [ "${STORE:-sqlite}" = postgres ]; then store_args=(--db "$(fresh_database)"); fi
start_server server "${store_args[@]}" --no-realtime-check

printf '400 press 0 500 200\n404 move 0 600 260\n408 release 0 700 300\n' >"$scratch/input.txt"
score="$(play_daily "$scratch/game.wrp" "$scratch/input.txt")"
"$game" --headless --replay "$scratch/game.wrp" --dump "$scratch/replayed.json" >/dev/null
cmp -s "$scratch/replayed.json" "$scratch/game.wrp.json" || fail "the replay does not end in the live game's state"
submit "$scratch/game.wrp" "ACE 1"
[ "$submit_status" = 0 ] || fail "submission not verified: $line"
id="$(echo "$line" | sed -n 's/^submission \([0-9a-f]*\): verified, score \(.*\)$/\1/p')"
[ -n "$id" ] || fail "unexpected answer: $line"
[ "$line" = "submission $id: verified, score $score" ] || fail "verified another score than the game's $score: $line"
board="$(curl -sf "$url/v1/board?date=$day&limit=5")"
[ "$(echo "$board" | jq -r '.entries[0].id')" = "$id" ] || fail "not on the board: $board"
[ "$(echo "$board" | jq -r '.entries[0].name')" = "ACE 1" ] || fail "name: $board"
[ "$(echo "$board" | jq -r '.entries[0].score')" = "$score" ] || fail "board score: $board"
curl -sf "$url/v1/replays/$id" -o "$scratch/back.wrp"
cmp -s "$scratch/back.wrp" "$scratch/game.wrp" || fail "the replay served is not the one sent"

# The forged copy: its claimed score is ignored.
"$tool" "$scratch/game.wrp" "$scratch/forged.wrp" --score 99999
submit "$scratch/forged.wrp" "FORGER"
[ "$line" != "${line%verified, score $score}" ] || fail "the forged copy: $line"

# Input altered (a barrier the game never saw): the score its input gives.
"$tool" "$scratch/game.wrp" "$scratch/altered.wrp" --append-input "900 press 0 300 300" \
    --append-input "903 move 0 400 350" --append-input "906 release 0 500 400"
rescored="$("$game" --headless --replay "$scratch/altered.wrp" | sed -n 's/.*, score \(.*\)$/\1/p')"
submit "$scratch/altered.wrp" "ALTERED"
case "$line" in
*"verified, score $rescored") ;;
*rejected*) ;;
*) fail "the altered copy: $line (its input scores $rescored)" ;;
esac
[ "$(curl -sf "$url/v1/board?date=$day" | jq '[.entries[] | select(.score == 99999)] | length')" = 0 ] ||
    fail "a claimed score reached the board"
curl -sf "$url/metrics" | grep -q 'whirligo_submissions_total{outcome="verified"} [1-9]' || fail "metrics"
curl -sf "$url/healthz" | jq -e '.status == "ok"' >/dev/null || fail "healthz"
echo "PASS: daily game verified with score $score (${STORE:-sqlite})"
