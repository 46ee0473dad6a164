# The daily board from the game's side, against a whirligo-server started
# here (SQLite store in the scratch folder, a fixed day and secret):
#   - a daily game played headless reaches the board with its score and rank;
#   - a replay that could not be sent stays in the outbox and goes at the
#     next start;
#   - in the window, DAILY starts the server's daily game (the same state
#     as the headless program's at the same frame), its status line says so;
#   - BOARD shows today's top ten, and a tap on an entry plays its replay,
#     to the state the headless replay of the same file reaches.
source "$(dirname "$0")/common.bash" "$1"

server="$bin/whirligo-server"
[ -x "$server" ] || fail "no $server"
command -v curl >/dev/null || fail "curl is not installed (scripts/setup installs it)"
day=2027-01-04
echo "a fixed secret for the daily seed of this test" >"$scratch/secret"

"$server" --listen 127.0.0.1:0 --data-dir "$scratch/server" --day "$day" --secret-file "$scratch/secret" \
    --no-realtime-check >"$scratch/server.log" 2>&1 &
server_pid=$!
trap 'kill $server_pid 2>/dev/null; wait $server_pid 2>/dev/null; [ -n "${KEEP_SCRATCH:-}" ] || rm -rf "$scratch"' EXIT
for _ in $(seq 300); do
    grep -q "listening on" "$scratch/server.log" && break
    kill -0 $server_pid 2>/dev/null || { cat "$scratch/server.log"; fail "the server did not start"; }
    sleep 0.1
done
port="$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$scratch/server.log")"
[ -n "$port" ] || { cat "$scratch/server.log"; fail "the server did not say where it listens"; }
url="http://127.0.0.1:$port"
# A port nothing listens on: the board is down.
closed="http://127.0.0.1:$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"

board_has() { # NAME SCORE: today's board lists NAME with SCORE
    curl -sf "$url/v1/board?limit=100" | python3 -c '
import json, sys
entries = json.load(sys.stdin)["entries"]
sys.exit(0 if any(e["name"] == sys.argv[1] and e["score"] == float(sys.argv[2]) for e in entries) else 1)' "$1" "$2"
}

# ---- headless: played, sent, proven, ranked ----
out="$("$program" --headless --daily "$url" --name ACE --frames 40000 --data-dir "$scratch/player")" ||
    fail "the headless daily game failed: $out"
echo "$out"
score="$(sed -n 's/^game over in frame [0-9]*, score \(.*\)$/\1/p' <<<"$out")"
[ -n "$score" ] || fail "the daily game did not end: $out"
grep -q "^board: ACE $score: #1 today$" <<<"$out" || fail "no rank for ACE: $out"
board_has ACE "$score" || fail "ACE $score is not on the board"

# ---- the board is down at the end: kept, then sent at the next start ----
out="$("$program" --headless --daily "$url" --board "$closed" --name KIM --frames 40000 --data-dir "$scratch/player")" ||
    fail "the daily game with the board down failed: $out"
echo "$out"
grep -q "^board: KIM $score: not sent (cannot reach the board), it goes at the next start$" <<<"$out" ||
    fail "the unsent game was not reported as kept: $out"
kept=("$scratch/player/outbox/"*.outgoing)
[ ${#kept[@]} -eq 1 ] && [ -f "${kept[0]}" ] || fail "the outbox does not hold the game: ${kept[*]}"
board_has KIM "$score" && fail "KIM is on the board although the game was not sent"
out="$("$program" --headless --board "$url" --frames 1 --data-dir "$scratch/player")" || fail "the next start failed: $out"
echo "$out"
grep -q "^board: KIM $score: #2 today$" <<<"$out" || fail "the kept game was not sent at the next start: $out"
[ ! -e "${kept[0]}" ] || fail "the sent game is still in the outbox"
board_has KIM "$score" || fail "KIM $score is not on the board after the next start"

# ---- the window: DAILY plays the server's game ----
cat >"$scratch/daily.input" <<'INPUT'
# DAILY on the menu's board card
10 press 0 665 622
11 release 0 665 622
INPUT
on_display "$program" --board "$url" --data-dir "$scratch/window" --input "$scratch/daily.input" --frames 150 \
    --dump "$scratch/daily-window.json" --screenshot 150 "$scratch/daily.png" >"$scratch/daily.log" 2>&1 ||
    { cat "$scratch/daily.log"; fail "the window's daily game failed"; }
cp "$scratch/daily.png" "$shots/daily_board_daily.png"
[ "$("$dump_probe" "$scratch/daily-window.json" global room_select)" = "2.0" ] || fail "DAILY did not start Whirligo"
frame_of() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["frame"])' "$1"; }
frame="$(frame_of "$scratch/daily-window.json")"
[ "$frame" -gt 30 ] || fail "the daily game ran only $frame frames of 150"
"$program" --headless --daily "$url" --frames "$frame" --dump "$scratch/daily-headless.json" >/dev/null ||
    fail "the headless daily game to frame $frame failed"
cmp -s "$scratch/daily-window.json" "$scratch/daily-headless.json" ||
    fail "the window's daily game is not the server's (frame $frame)"
# The status line's note under the top row, right of the dial (overlay 640
# wide: x 160 to 360, y 68 to 90 of the window).
note="$("$png_probe" "$scratch/daily.png" region 160 68 360 90)"
echo "status note: $note"
[ "$(field "$note" brightest)" -ge 200 ] || fail "the status line does not say it is the daily game: $note"

# ---- the window without the network: DAILY says so and starts nothing ----
on_display "$program" --board "$closed" --data-dir "$scratch/window" --input "$scratch/daily.input" --frames 90 \
    --dump "$scratch/offline.json" --screenshot 90 "$scratch/offline.png" >"$scratch/offline.log" 2>&1 ||
    { cat "$scratch/offline.log"; fail "the window without the board failed"; }
cp "$scratch/offline.png" "$shots/daily_board_offline.png"
[ "$("$dump_probe" "$scratch/offline.json" global room_select)" = "0.0" ] || fail "a daily game started without the board"
words="$("$png_probe" "$scratch/offline.png" region 650 640 1020 685)"
echo "the card's words: $words"
[ "$(field "$words" colours)" -ge 10 ] || fail "the card does not say that the board cannot be reached: $words"

# ---- the window: BOARD, then a tap on the first entry plays its replay ----
# Script lines are the window's frames while the board's screens show.
cat >"$scratch/board.input" <<'INPUT'
# BOARD on the card, then the first entry of the top ten (ACE)
10 press 0 800 622
11 release 0 800 622
60 press 0 640 140
61 release 0 640 140
INPUT
on_display "$program" --board "$url" --data-dir "$scratch/window" --input "$scratch/board.input" --frames 200 \
    --screenshot 55 "$scratch/board.png" --dump "$scratch/watched-window.json" >"$scratch/board.log" 2>&1 ||
    { cat "$scratch/board.log"; fail "the board screen failed"; }
cp "$scratch/board.png" "$shots/daily_board_top_ten.png"
panel="$("$png_probe" "$scratch/board.png" region 340 60 940 600)"
echo "board panel: $panel"
[ "$(field "$panel" mean)" -ge 150 ] || fail "no top ten drawn: $panel"
first="$(curl -sf "$url/v1/board" | python3 -c 'import json, sys; print(json.load(sys.stdin)["entries"][0]["id"])')"
curl -sf -o "$scratch/first.wrp" "$url/v1/replays/$first" || fail "no replay of the first entry"
frame="$(frame_of "$scratch/watched-window.json")"
[ "$frame" -gt 30 ] || fail "the replay was watched only $frame frames"
"$program" --headless --replay "$scratch/first.wrp" --frames "$frame" --dump "$scratch/watched-headless.json" >/dev/null ||
    fail "the headless replay to frame $frame failed"
cmp -s "$scratch/watched-window.json" "$scratch/watched-headless.json" ||
    fail "the replay watched from the board is not the headless replay (frame $frame)"
echo "PASS"
