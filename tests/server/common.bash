# Shared by the score server's end-to-end scripts (sourced): the programs,
# a scratch folder, servers started and stopped by their process ids, and
# waits for a state with a generous timeout (never a bare sleep).
#   $1 whirligo-server  $2 whirligo  $3 whirligo_replay_tool  [$4 the PostgreSQL fixture's state]
set -euo pipefail
server_bin="$1"
game="$2"
tool="$3"
pg_state="${4:-}"
day=2027-01-04
scratch="$(mktemp -d)"
printf 'e2e-daily-secret-of-the-tests\n' >"$scratch/secret"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    [ -n "${KEEP_SCRATCH:-}" ] || rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for log in "$scratch"/*.log; do [ -f "$log" ] && { echo "--- $log"; tail -20 "$log"; }; done
    exit 1
}

# wait_until SECONDS COMMAND...: until the command succeeds.
wait_until() {
    local limit=$(($1 * 10)) i=0
    shift
    until "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ "$i" -lt "$limit" ] || return 1
        sleep 0.1
    done
}

# start_server NAME ARGS...: starts whirligo-server, waits until it listens;
# sets $port and $url, and $last_pid.
start_server() {
    local name="$1"
    shift
    "$server_bin" --listen 127.0.0.1:0 --day "$day" --secret-file "$scratch/secret" "$@" >"$scratch/$name.log" 2>&1 &
    last_pid=$!
    pids+=("$last_pid")
    wait_until 60 grep -q "listening on" "$scratch/$name.log" || fail "$name did not start"
    port="$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$scratch/$name.log")"
    url="http://127.0.0.1:$port"
}

# play_daily FILE [INPUT]: the server's daily game from a script, recorded
# (its last state in FILE.json); prints the score the game computed.
play_daily() {
    local input=()
    [ -z "${2:-}" ] || input=(--input "$2")
    "$game" --headless --daily "$url" "${input[@]}" --frames 100000 --record "$1" --dump "$1.json" >"$1.out" 2>&1 ||
        fail "the daily game did not run: $(cat "$1.out")"
    grep -q "game over in frame" "$1.out" || fail "the daily game did not end: $(cat "$1.out")"
    sed -n 's/.*, score \(.*\)$/\1/p' "$1.out"
}

# submit FILE NAME: the game's --submit line in $line, its exit status in $submit_status.
submit() {
    submit_status=0
    line="$("$game" --submit "$1" --board "$url" --name "$2")" || submit_status=$?
}

# new_token: a run token.
new_token() { curl -sf -X POST -d '' "$url/v1/runs" | jq -r .token; }

# post_replay TOKEN FILE NAME: prints "STATUS BODY".
post_replay() {
    curl -s -o "$scratch/answer" -w '%{http_code}' -X POST --data-binary "@$2" \
        -H 'Content-Type: application/octet-stream' "$url/v1/runs/$1?name=$(jq -rn --arg n "$3" '$n|@uri')"
    echo " $(cat "$scratch/answer")"
}

# settled ID: the submission's state once it is no longer waiting.
submission_settled() {
    local s
    s="$(curl -sf "$url/v1/submissions/$1" | jq -r .state)"
    [ "$s" = verified ] || [ "$s" = rejected ]
}
await_submission() {
    wait_until "${2:-120}" submission_settled "$1" || fail "submission $1 was not checked"
    curl -sf "$url/v1/submissions/$1"
}

# fresh_database: a database of its own on the fixture's PostgreSQL; its URL.
fresh_database() {
    local base name
    base="$(cat "$pg_state/url")"
    name="e2e_$$_$RANDOM"
    psql -q "$base" -c "CREATE DATABASE $name" >/dev/null || fail "cannot create a database"
    echo "${base%/*}/$name"
}
