# A replay watched in the window (`--replay FILE`): the replay's input alone
# plays the game, at 1x, 4x and paused as the controls say (their taps come
# from the script, by window frame), and it ends in the state the headless
# replay of the same file ends in; paused, its picture stays under the
# controls, and at its end the score is shown.
source "$(dirname "$0")/common.bash" "$1"

# A game of Whirligo recorded headless: to frame 700, past its "GAME OVER".
mkdir -p "$scratch/data"
"$program" --headless --seed 3 --set G_Const=50 --input "$(dirname "$0")/whirligo_game.input" --frames 700 \
    --data-dir "$scratch/data" --record "$scratch/game.wrp" >/dev/null || fail "the game could not be recorded"
"$program" --headless --replay "$scratch/game.wrp" --dump "$scratch/headless.json" >/dev/null ||
    fail "the headless replay failed"

# The replay's buttons (overlay 640 wide over the 1280 x 720 window): PAUSE
# at x 820 to 904, 4x at 1188 to 1272, all at y 80 to 116.
cat >"$scratch/watch.input" <<'INPUT'
20 press 0 1100 98
20 release 0 1100 98
30 press 0 640 400
31 move 0 700 420
32 release 0 760 440
40 press 0 860 98
40 release 0 860 98
60 press 0 860 98
60 release 0 860 98
INPUT
# A swipe over the game itself (frames 30 to 32) must not reach it: the
# state at the end is the headless replay's.
on_display "$program" --replay "$scratch/game.wrp" --data-dir "$scratch/data" --input "$scratch/watch.input" \
    --frames 260 --screenshot 50 "$scratch/paused.png" --dump "$scratch/window.json" >"$scratch/log.txt" 2>&1 ||
    { cat "$scratch/log.txt"; fail "the window could not watch the replay"; }
cp "$scratch/paused.png" "$shots/replay_window_paused.png"
cmp -s "$scratch/window.json" "$scratch/headless.json" || fail "the watched replay did not end as the headless one"
[ "$("$dump_probe" "$scratch/window.json" global finished)" = "1.0" ] || fail "the replay did not reach the game's end"

pause="$("$png_probe" "$scratch/paused.png" region 826 86 898 110)"
echo "the pause button while paused: $pause"
[ "$(field "$pause" colours)" -ge 3 ] || fail "no pause button drawn: $pause"
world="$("$png_probe" "$scratch/paused.png" region 300 200 1000 600)"
echo "the paused picture: $world"
[ "$(field "$world" colours)" -ge 20 ] || fail "paused, the replay's picture is gone: $world"

on_display "$program" --replay "$scratch/game.wrp" --data-dir "$scratch/data" --input "$scratch/watch.input" \
    --frames 260 --screenshot 250 "$scratch/end.png" >"$scratch/log2.txt" 2>&1 ||
    { cat "$scratch/log2.txt"; fail "the window could not watch the replay to its end"; }
cp "$scratch/end.png" "$shots/replay_window_end.png"
box="$("$png_probe" "$scratch/end.png" region 400 300 880 420)"
echo "the end's box: $box"
[ "$(field "$box" mean)" -ge 180 ] || fail "no score shown at the replay's end: $box"
echo "PASS"
