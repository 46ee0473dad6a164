#!/usr/bin/env bash
# The score server's benchmark, every figure from one run, side by side:
#  - verification: a whole default-settings daily game re-simulated by the
#    check's child process (whirligo-server --verify) on one core (taskset),
#    as a multiple of the game's real time (its frames at 30 a second);
#  - GET /v1/board under wrk (64 keep-alive connections, 4 threads) while a
#    client sends a submission every 50 ms, on each store: requests per
#    second and the latency percentiles;
#  - submissions checked per second with 1, 2 and 4 workers, on each store:
#    a queue of N daily games, then a --worker-only process with K workers,
#    timed until the queue is empty.
#   bench/server_bench.sh [BUILD] [N]     (default build/, 32 games)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
games="${2:-32}"
server_bin="$build/whirligo-server"
game="$build/whirligo"
for tool in wrk curl jq taskset; do command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup)"; exit 1; }; done
scratch="$(mktemp -d)"
pg_state="$scratch/pg"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    bash "$root/tests/server/postgres_cluster.sh" stop "$pg_state" >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap cleanup EXIT
printf 'bench-daily-secret-not-for-use\n' >"$scratch/secret"
day=2027-01-04

wait_for_line() { # FILE TEXT
    for _ in $(seq 600); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
    echo "timed out waiting for \"$2\" in $1" >&2
    cat "$1" >&2
    exit 1
}
start_server() { # NAME ARGS...
    local name="$1"
    shift
    "$server_bin" --listen 127.0.0.1:0 --day "$day" --secret-file "$scratch/secret" --no-realtime-check "$@" \
        >"$scratch/$name.log" 2>&1 &
    pids+=($!)
    server_pid=$!
    wait_for_line "$scratch/$name.log" "listening on"
    url="http://127.0.0.1:$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$scratch/$name.log")"
}
stop_pid() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
submit_one() { # FILE
    local token
    token="$(curl -sf -X POST -d '' "$url/v1/runs" | jq -r .token)"
    curl -sf -o /dev/null -X POST --data-binary "@$1" -H 'Content-Type: application/octet-stream' \
        "$url/v1/runs/$token?name=BENCH"
}
queue_settled() {
    curl -sf "$url/metrics" >/dev/null
    [ "$(curl -sf "$url/v1/board?date=$day&limit=100" | jq '.entries | length')" -ge "$1" ]
}

bash "$root/tests/server/postgres_cluster.sh" start "$pg_state" >/dev/null
pg_url="$(cat "$pg_state/url")"
pg_base="${pg_url%/*}"

# The day's game, played headless as a player's script would (no input).
start_server first --data-dir "$scratch/first" --workers 0
"$game" --headless --daily "$url" --frames 100000 --record "$scratch/game.wrp" >"$scratch/game.out"
frames="$(sed -n 's/game over in frame \([0-9]*\),.*/\1/p' "$scratch/game.out")"
stop_pid "$server_pid"

# 1. Verification on one core: the child alone, as a worker runs it.
cpu="$(( $(nproc) - 1 ))"
best=""
for run in 1 2 3 4 5; do
    start_ns=$(date +%s%N)
    taskset -c "$cpu" "$server_bin" --verify --day "$day" --seed "$(
        "$build/whirligo_replay_tool" "$scratch/game.wrp" --print seed)" --max-frames 432000 --cpu-seconds 60 \
        --memory-mb 1024 <"$scratch/game.wrp" >"$scratch/verdict.json"
    end_ns=$(date +%s%N)
    ms=$(( (end_ns - start_ns) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    jq -e .verified "$scratch/verdict.json" >/dev/null || { cat "$scratch/verdict.json"; exit 1; }
done
game_seconds=$(( frames / 30 ))
echo "| verification of one daily game ($frames frames, ${game_seconds} s of play), one core | best of 5: ${best} ms | $(( game_seconds * 1000 / best ))x real time |"

# 2. The board under load, with submissions arriving meanwhile.
board_load() { # STORE-NAME ARGS...
    local name="$1"
    shift
    start_server "board-$name" "$@" --workers 2
    for i in $(seq 20); do submit_one "$scratch/game.wrp"; done
    for _ in $(seq 600); do queue_settled 20 && break; sleep 0.1; done
    ( while true; do submit_one "$scratch/game.wrp" || true; sleep 0.05; done ) &
    local feeder=$!
    wrk -t 4 -c 64 -d 10s --latency "$url/v1/board?date=$day&limit=10" >"$scratch/wrk-$name.txt"
    stop_pid "$feeder"
    local rps p50 p99
    rps="$(sed -n 's/^Requests\/sec: *\([0-9.]*\).*/\1/p' "$scratch/wrk-$name.txt")"
    p50="$(awk '$1 == "50%" {print $2}' "$scratch/wrk-$name.txt")"
    p99="$(awk '$1 == "99%" {print $2}' "$scratch/wrk-$name.txt")"
    local errors
    errors="$(grep -E 'Non-2xx|Socket errors' "$scratch/wrk-$name.txt" | tr '\n' ' ' || true)"
    echo "| GET /v1/board, 64 keep-alive clients, submissions every 50 ms, $name | ${rps%.*} req/s | p50 $p50, p99 $p99 ${errors} |"
    stop_pid "$server_pid"
}
board_load sqlite --data-dir "$scratch/board-sqlite"
board_load postgresql --db "$pg_url" --secret-file "$scratch/secret"

# 3. Submissions checked per second by K workers.
checked_rate() { # STORE-NAME K ARGS...
    local name="$1" k="$2"
    shift 2
    start_server "queue-$name-$k" "$@" --workers 0 --board-cache-ms 0
    for i in $(seq "$games"); do submit_one "$scratch/game.wrp"; done
    local start_ns end_ns
    start_ns=$(date +%s%N)
    "$server_bin" --worker-only --workers "$k" --secret-file "$scratch/secret" --no-realtime-check "$@" \
        >"$scratch/workers-$name-$k.log" 2>&1 &
    local workers=$!
    pids+=("$workers")
    until queue_settled "$games"; do sleep 0.05; done
    end_ns=$(date +%s%N)
    stop_pid "$workers"
    stop_pid "$server_pid"
    local ms=$(( (end_ns - start_ns) / 1000000 ))
    echo "| $games submissions checked by $k worker(s), $name | $ms ms | $(awk -v n="$games" -v ms="$ms" 'BEGIN {printf "%.1f", n * 1000 / ms}') per second |"
}
for k in 1 2 4; do checked_rate sqlite "$k" --data-dir "$scratch/queue-sqlite-$k"; done
for k in 1 2 4; do
    db="whirligo_bench_$k"
    psql -q "$pg_url" -c "CREATE DATABASE $db" >/dev/null
    checked_rate postgresql "$k" --db "$pg_base/$db"
done
