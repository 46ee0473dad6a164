# A game played in the window, with live mouse input and a script, is
# recorded in a replay file; its input replays without a window to the same
# state, and so does the file itself (--replay), which needs nothing else: not
# the data folder (whose name needs quoting), nor the --set value (that 6
# digits would round).
source "$(dirname "$0")/common.bash" "$1"

cat >"$scratch/script.txt" <<'SCRIPT'
# before the live input starts
8 press 0 300 500
12 move 0 360 480
16 release 0 380 470
20 key 8
SCRIPT
frames=300
seed=23

# Live input through the X server while the game runs: a drag, a double
# click, a Ctrl pinch, a Shift pan and the wheel, once the script's events
# have been played, each gesture some frames after the last.
cat >"$scratch/play.sh" <<PLAY
source "$(cd "$(dirname "$0")" && pwd)/waits.bash"
log="$scratch/progress.txt"
"$program" --progress --scene 1 --seed $seed --frames $frames --data-dir "$scratch/window data's" \\
    --set game_score=0.12345678912345678 \\
    --input "$scratch/script.txt" --record "$scratch/record.wrp" --dump "$scratch/window.json" \\
    --screenshot 120 "$scratch/played.png" >"\$log" &
game=\$!
if command -v xdotool >/dev/null 2>&1; then
    wait_for_frame "\$log" 25
    xdotool mousemove 700 300 mousedown 1 mousemove 760 320 mousemove 820 340 mouseup 1 || true
    wait_for_frame "\$log" \$((\$(last_frame "\$log") + 9))
    xdotool mousemove 640 360 click --repeat 2 --delay 60 1 || true
    wait_for_frame "\$log" \$((\$(last_frame "\$log") + 9))
    xdotool mousemove 640 360 keydown ctrl mousedown 1 mousemove 700 380 mousemove 760 400 mouseup 1 keyup ctrl || true
    wait_for_frame "\$log" \$((\$(last_frame "\$log") + 9))
    xdotool mousemove 500 300 keydown shift mousedown 1 mousemove 540 330 mouseup 1 keyup shift || true
    wait_for_frame "\$log" \$((\$(last_frame "\$log") + 6))
    xdotool mousemove 900 200 click 4 click 4 click 5 || true
    echo "the live input ended at frame \$(last_frame "\$log")"
fi
wait \$game
PLAY
mkdir -p "$scratch/window data's" "$scratch/replay-data"
on_display bash "$scratch/play.sh" >"$scratch/log.txt" 2>&1 || { cat "$scratch/log.txt"; fail "the window run failed"; }
cp "$scratch/played.png" "$shots/record_replay.png"

tool="$bin/whirligo_replay_tool"
"$tool" "$scratch/record.wrp" --print input >"$scratch/record.txt" || fail "the record is not a replay file"
grep -q "^8 press 0 300 500" "$scratch/record.txt" || fail "the script's events are not in the record"
live="$(grep -cvE '^#|^(8|12|16|20) ' "$scratch/record.txt" || true)"
echo "record: $(grep -cv '^#' "$scratch/record.txt") events, $live of them live"
if command -v xdotool >/dev/null 2>&1; then
    [ "$live" -ge 5 ] || { cat "$scratch/record.txt"; fail "the live mouse input is not in the record"; }
fi

"$program" --headless --scene 1 --seed $seed --frames $frames --display 1280x720 --data-dir "$scratch/replay-data" \
    --set game_score=0.12345678912345678 --input "$scratch/record.txt" --dump "$scratch/replay.json" ||
    fail "the replay failed"
cmp -s "$scratch/window.json" "$scratch/replay.json" || {
    diff <(tr ',' '\n' <"$scratch/window.json") <(tr ',' '\n' <"$scratch/replay.json") | head -20
    fail "the replay's state differs from the game played"
}

# The replay file alone, its data folder gone.
rm -rf "$scratch/window data's"
"$program" --headless --replay "$scratch/record.wrp" --dump "$scratch/own-replay.json" || fail "the replay file did not play"
cmp -s "$scratch/window.json" "$scratch/own-replay.json" || {
    diff <(tr ',' '\n' <"$scratch/window.json") <(tr ',' '\n' <"$scratch/own-replay.json") | head -20
    fail "the replay file gives another state than the game played"
}
echo "PASS"
