#!/usr/bin/env bash
# Every rejection, each with its reason kept and returned: a token used
# twice, another day's game, another rules version, a replay that does not
# end the game, a game longer than the time since its token (at 30 frames a
# second), a malformed replay; and the requests refused at the door: an
# unknown token, a name the keypad cannot type, a body over the limit, a bad
# board query.
source "$(dirname "$0")/common.bash"
start_server server --data-dir "$scratch/data" --no-realtime-check
play_daily "$scratch/game.wrp" >/dev/null

# expect_rejected FILE REASON-PART [TOKEN]
expect_rejected() {
    local token="${3:-$(new_token)}" answer id reason
    answer="$(post_replay "$token" "$1" "TESTER")"
    id="$(echo "${answer#* }" | jq -r .id)"
    [ -n "$id" ] && [ "$id" != null ] || fail "no submission for $1: $answer"
    reason="$(await_submission "$id" | jq -r 'select(.state == "rejected") | .reason')"
    case "$reason" in *"$2"*) ;; *) fail "$1: expected a rejection for \"$2\", got: $(curl -s "$url/v1/submissions/$id")" ;; esac
    echo "rejected as expected: $reason"
}

# A token used twice: the first is accepted, the second kept as rejected.
token="$(new_token)"
first="$(post_replay "$token" "$scratch/game.wrp" "TWICE")"
[ "${first%% *}" = 202 ] || fail "first use of a token: $first"
second="$(post_replay "$token" "$scratch/game.wrp" "TWICE")"
[ "${second%% *}" = 409 ] || fail "second use of a token: $second"
[ "$(curl -sf "$url/v1/submissions/$(echo "${second#* }" | jq -r .id)" | jq -r .reason)" = "the run's token was used before" ] ||
    fail "the second use's reason"

"$tool" "$scratch/game.wrp" "$scratch/rules.wrp" --rules 99
expect_rejected "$scratch/rules.wrp" "rules version 99"
"$tool" "$scratch/game.wrp" "$scratch/short.wrp" --frames 300
expect_rejected "$scratch/short.wrp" "does not end the game"
printf 'this is not a replay\n' >"$scratch/garbage.wrp"
expect_rejected "$scratch/garbage.wrp" "malformed: replay: not a replay file"

# Another day's game: recorded on a server serving another day.
url_main="$url"
start_server yesterday --data-dir "$scratch/data-y" --no-realtime-check --day 2027-01-03
play_daily "$scratch/yesterday.wrp" >/dev/null
url="$url_main"
expect_rejected "$scratch/yesterday.wrp" "not today's game"
"$tool" "$scratch/yesterday.wrp" "$scratch/redated.wrp" --date "$day"
expect_rejected "$scratch/redated.wrp" "another seed"

# Not played in real time: a server that checks it.
start_server realtime --data-dir "$scratch/data-rt"
expect_rejected "$scratch/game.wrp" "s at 30 frames a second, but it came"

# At the door.
status="$(post_replay 0123456789abcdef0123456789abcdef "$scratch/game.wrp" "NOBODY")"
[ "${status%% *}" = 404 ] || fail "unknown token: $status"
for name in "lower" "TOO LONG NAME" "A'B" ""; do
    status="$(post_replay "$(new_token)" "$scratch/game.wrp" "$name")"
    [ "${status%% *}" = 400 ] || fail "name \"$name\": $status"
done
head -c $((17 * 1024 * 1024)) /dev/zero >"$scratch/huge.bin"
status="$(post_replay "$(new_token)" "$scratch/huge.bin" "HUGE")"
[ "${status%% *}" = 413 ] || fail "oversized body: $status"
: >"$scratch/empty.bin"
status="$(post_replay "$(new_token)" "$scratch/empty.bin" "EMPTY")"
[ "${status%% *}" = 400 ] || fail "empty body: $status"
for query in "date=2027-02-30" "limit=0" "limit=abc" "limit=1000"; do
    code="$(curl -s -o /dev/null -w '%{http_code}' "$url/v1/board?$query")"
    [ "$code" = 400 ] || fail "board query $query: $code"
done
code="$(curl -s -o /dev/null -w '%{http_code}' "$url/v1/submissions/nosuch")"
[ "$code" = 404 ] || fail "unknown submission: $code"
# Malformed HTTP: the server answers and stays up.
printf 'POST /v1/runs/x HTTP/1.1\r\nHost: a\r\nContent-Length: nope\r\n\r\n' | timeout 10 bash -c "exec 3<>/dev/tcp/127.0.0.1/$port; cat >&3; head -c 12 <&3" >/dev/null || true
curl -sf "$url/healthz" >/dev/null || fail "the server died of a malformed request"
[ "$(curl -sf "$url/v1/board?date=$day" | jq '.entries | length')" = 0 ] || fail "a rejected game reached the board"
echo "PASS: every rejection"
