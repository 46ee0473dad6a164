#!/usr/bin/env bash
# PostgreSQL stopped and started again while submissions arrive: the server
# says it is unavailable (503) while the database is down, reconnects by
# itself, and every submission it accepted (202) is checked; none is lost.
source "$(dirname "$0")/common.bash"
db="$(fresh_database)"
start_server server --db "$db" --no-realtime-check --workers 2
play_daily "$scratch/game.wrp" >/dev/null
cluster="$(dirname "$0")/postgres_cluster.sh"
resumed=0
restore() { [ "$resumed" = 1 ] || bash "$cluster" resume "$pg_state" || true; }
trap 'restore; cleanup' EXIT

accepted=()
unavailable=0
send() {
    local token answer
    token="$(curl -s -X POST -d '' "$url/v1/runs" | jq -r '.token // empty')" || true
    if [ -z "$token" ]; then
        unavailable=$((unavailable + 1))
        return
    fi
    answer="$(post_replay "$token" "$scratch/game.wrp" "STEADY")"
    case "${answer%% *}" in
    202) accepted+=("$(echo "${answer#* }" | jq -r .id)") ;;
    503) unavailable=$((unavailable + 1)) ;;
    *) fail "unexpected answer: $answer" ;;
    esac
}
for i in 1 2 3 4 5; do send; done
bash "$cluster" halt "$pg_state"
down_health="$(curl -s -o /dev/null -w '%{http_code}' "$url/healthz")"
[ "$down_health" = 503 ] || fail "healthz with the database down: $down_health"
for i in 1 2 3; do send; done
[ "$unavailable" -ge 3 ] || fail "submissions while the database was down were not refused ($unavailable)"
bash "$cluster" resume "$pg_state"
resumed=1
healthy() { [ "$(curl -s -o /dev/null -w '%{http_code}' "$url/healthz")" = 200 ]; }
wait_until 60 healthy || fail "the server did not reconnect"
for i in 1 2 3 4 5; do send; done
[ "${#accepted[@]}" -ge 10 ] || fail "only ${#accepted[@]} accepted"
for id in "${accepted[@]}"; do
    state="$(await_submission "$id" 120 | jq -r .state)"
    [ "$state" = verified ] || fail "submission $id: $state"
done
count="$(curl -sf "$url/v1/board?date=$day&limit=100" | jq '.entries | length')"
[ "$count" = "${#accepted[@]}" ] || fail "the board holds $count of ${#accepted[@]} accepted"
echo "PASS: ${#accepted[@]} accepted, $unavailable refused while down, none lost"
