# One whole game of Whirligo in the window, scripted from the menu
# (whirligo_game.input): "Whirligo" is tapped, planets arrive through
# wormholes, three swipes draw barriers and spend the credits, the game is
# lost, "JOE" is typed on the keypad, and after the restart the menu's table
# shows the name with the score. The same game is played three times, each
# run looking at one moment of it.
source "$(dirname "$0")/common.bash" "$1"

script="$(dirname "$0")/whirligo_game.input"

# play FRAMES NAME: the game up to FRAMES in a fresh data folder, a screenshot
# of that frame and the state dump.
play() {
    local frames="$1" name="$2"
    rm -rf "$scratch/$name"
    mkdir -p "$scratch/$name"
    on_display "$program" --seed 3 --set G_Const=50 --input "$script" --frames "$frames" \
        --data-dir "$scratch/$name" --screenshot "$frames" "$scratch/$name.png" --dump "$scratch/$name.json" \
        >"$scratch/$name.log" 2>&1 || { cat "$scratch/$name.log"; fail "the window run to frame $frames failed"; }
    cp "$scratch/$name.png" "$shots/whirligo_game_$name.png"
}

# In play: three barriers standing, a wormhole open, a planet come through.
play 230 playing
dump="$scratch/playing.json"
[ "$("$dump_probe" "$dump" global room_select)" = "2.0" ] || fail "not in the first game"
[ "$("$dump_probe" "$dump" count swiperDeflector_sO)" = "3" ] || fail "the swipes made no three barriers"
[ "$("$dump_probe" "$dump" count WormHole_O)" = "1" ] || fail "no wormhole open"
planets=$(( $("$dump_probe" "$dump" count Object01_CO) + $("$dump_probe" "$dump" count Object02_CO) ))
[ "$planets" -ge 1 ] || fail "no planet came through a wormhole"
for len in $("$dump_probe" "$dump" field swiperDeflector_sO len); do
    [ "${len%%.*}" -ge 100 ] || fail "a barrier of length $len"
done
read -r _ _ wx wy <<<"$("$dump_probe" "$dump" where WormHole_O 1280 720)"
around="$("$png_probe" "$scratch/playing.png" region $((wx - 8)) $((wy - 8)) $((wx + 9)) $((wy + 9)))"
echo "wormhole at ($wx, $wy): $around"
[ "$(field "$around" brightest)" -ge 150 ] || fail "no wormhole drawn at ($wx, $wy): $around"
# The first swipe ran from (700, 150) to (800, 150): its barrier lies along it.
strip="$("$png_probe" "$scratch/playing.png" region 720 148 780 156)"
echo "barrier: $strip"
[ "$(field "$strip" brightest)" -ge 150 ] || fail "no barrier drawn along the first swipe: $strip"
credits="$("$dump_probe" "$dump" global max_credits)"
[ "${credits%%.*}" -lt 5 ] || fail "the barriers did not spend the credits ($credits)"

# The name on the keypad, after the "GAME OVER" flight.
play 925 keypad
dump="$scratch/keypad.json"
[ "$("$dump_probe" "$dump" global finished)" = "1.0" ] || fail "the game was not lost"
[ "$("$dump_probe" "$dump" field KeyPad_O hsstring)" = '"JOE"' ] || fail "the keypad does not hold JOE"
# The pad stands at (50, 50) of a 640 x 360 overlay: (100, 100) in the window.
pad="$("$png_probe" "$scratch/keypad.png" region 100 100 420 540)"
echo "keypad: $pad"
[ "$(field "$pad" colours)" -ge 20 ] || fail "no keypad drawn: $pad"
display="$("$png_probe" "$scratch/keypad.png" region 130 110 250 160)"
echo "display: $display"
[ "$(field "$display" brightest)" -ge 200 ] || fail "no name on the keypad's display: $display"

# Back on the menu after the restart, the table shows the name and the score.
play 1000 table
dump="$scratch/table.json"
[ "$("$dump_probe" "$dump" global room_select)" = "0.0" ] || fail "not back on the menu"
grep -q '"name": "JOE  ' "$scratch/table/highscores.json" || { cat "$scratch/table/highscores.json"; fail "JOE is not in the table"; }
grep -q '"score": 0.75' "$scratch/table/highscores.json" || fail "the score is not in the table"
table="$("$png_probe" "$scratch/table.png" region 50 30 350 60)"
echo "table's first row: $table"
[ "$(field "$table" brightest)" -ge 150 ] || fail "no row drawn in the menu's table: $table"
echo "PASS"
