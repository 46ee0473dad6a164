#!/usr/bin/env bash
# A game killed in the middle comes back: the window plays a scripted start
# of Whirligo (the game button, a barrier), is killed with SIGKILL once it has
# kept its resume point (10 s of play), is started again, continues (a click
# on "Continue", then a tap to go on) and plays on to frame 420; its dump is
# the dump of the same input replayed headless without the kill. Then what
# ends a game left for later: "New game", and a game come back that is left
# for the menu before it has kept a point of its own.
source "$(dirname "$0")/common.bash"

data="$scratch/data"
mkdir -p "$data"
cat >"$scratch/game.input" <<'INPUT'
10 press 0 544 194
12 release 0 544 194
120 press 0 300 300
122 move 0 420 330
124 move 0 540 360
126 release 0 540 360
INPUT

cat >"$scratch/first.sh" <<SCRIPT
set -u
"$program" --data-dir "$data" --seed 7 --input "$scratch/game.input" 2>"$scratch/first.log" &
pid=\$!
for _ in \$(seq 600); do
  grep -q '^# frame 300$' "$data/resume.input" 2>/dev/null && break
  sleep 0.1
done
kill -9 \$pid
wait \$pid 2>/dev/null
exit 0
SCRIPT
on_display bash "$scratch/first.sh"
grep -q '^# frame 300$' "$data/resume.input" || fail "no resume point at frame 300 before the kill: $(head -5 "$data/resume.input" 2>&1)"
ls "$data" | grep -q 'tmp-whirligo' && echo "(a temporary was left by the kill; the next start removes it)"

# Waits for a line in the log, then clicks in the window at (x, y).
cat >"$scratch/second.sh" <<SCRIPT
set -u
"$program" --data-dir "$data" --frames 420 --dump "$scratch/resumed.json" 2>"$scratch/second.log" &
pid=\$!
wait_line() {
  for _ in \$(seq 600); do grep -q "\$1" "$scratch/second.log" && return 0; sleep 0.1; done
  return 1
}
click() {
  window=\$(xdotool search --sync --name '^Whirligo\$' | head -1)
  xdotool mousemove --window "\$window" "\$1" "\$2" click 1
}
wait_line 'a game was left at frame 300' || { kill \$pid; exit 1; }
click 300 400
wait_line 'the game is back at frame 300, paused' || { kill \$pid; exit 1; }
click 640 700
wait \$pid
SCRIPT
on_display bash "$scratch/second.sh" || fail "the second start did not come back: $(cat "$scratch/second.log")"
[ -s "$scratch/resumed.json" ] || fail "no dump after the resumed game: $(cat "$scratch/second.log")"

mkdir -p "$scratch/fresh"
"$program" --headless --data-dir "$scratch/fresh" --seed 7 --input "$scratch/game.input" --frames 420 \
  --dump "$scratch/straight.json" || fail "the headless replay failed"
cmp -s "$scratch/resumed.json" "$scratch/straight.json" ||
  fail "the resumed game's dump differs from the game played without the kill"
grep -q '"Areana02"' "$scratch/resumed.json" || fail "the resumed game is not in the Whirligo arena"
echo "PASS: a game killed at frame 300 comes back and ends as the game played without the kill"

# A start that ends the game left for later: the window is started on a
# point, the actions (waits for a log line, clicks, keys) are played, and
# the point must be gone before the window closes by itself at --frames.
cat >"$scratch/ends.sh" <<SCRIPT
set -u
frames="\$1"
shift
"$program" --data-dir "$data" --frames "\$frames" 2>"$scratch/ends.log" &
pid=\$!
wait_line() {
  for _ in \$(seq 600); do grep -q "\$1" "$scratch/ends.log" && return 0; sleep 0.1; done
  return 1
}
window() { xdotool search --sync --name '^Whirligo\$' | head -1; }
for action in "\$@"; do
  case "\$action" in
    line:*) wait_line "\${action#line:}" || { kill \$pid; exit 1; } ;;
    click:*) set -- \${action#click:}; xdotool mousemove --window "\$(window)" "\$1" "\$2" click 1 ;;
    key:*) xdotool key --window "\$(window)" "\${action#key:}" ;;
    gone) for _ in \$(seq 600); do [ -e "$data/resume.input" ] || break; sleep 0.1; done ;;
  esac
done
wait \$pid
SCRIPT
# A point at frame 100, kept on a pause before the first 10 seconds were up.
point_at_100() {
  awk '/^# frame /{print "# frame 100"; next} /^[0-9]/{if ($1 > 100) next} {print}' "$scratch/kept.input" \
    >"$data/resume.input"
}
cp "$data/resume.input" "$scratch/kept.input"
grep -q '^# frame 420$' "$scratch/kept.input" || fail "the resumed game kept no point when it closed at frame 420"

cp "$scratch/kept.input" "$data/resume.input"
on_display bash "$scratch/ends.sh" 60 'line:a game was left at frame 420' 'click:960 400' gone ||
  fail "\"New game\" did not start: $(cat "$scratch/ends.log")"
[ ! -e "$data/resume.input" ] || fail "\"New game\" leaves the game left for later to be offered again"

point_at_100
on_display bash "$scratch/ends.sh" 400 'line:a game was left at frame 100' 'click:300 400' \
  'line:the game is back at frame 100, paused' 'click:640 700' 'key:Escape' gone ||
  fail "the game come back at frame 100 did not go on: $(cat "$scratch/ends.log")"
[ ! -e "$data/resume.input" ] ||
  fail "a game come back and left for the menu is offered again: $(head -4 "$data/resume.input")"
echo "PASS: \"New game\" and a game come back and left for the menu leave nothing to continue"
