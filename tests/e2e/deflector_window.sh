# Scene 3, entered as `whirligo --scene 3` enters it (through the menu): the
# right slider's knob dragged with the mouse swings the red paddle to the left
# of the star, the green one stays at angle 0 to its right, the drag below the
# bars' line leaves the camera alone, and the drop button throws in a body.
source "$(dirname "$0")/common.bash" "$1"

# The arena's overlay is 960 x 540 over the 1280 x 720 window (0.75 overlay
# units a pixel). The right bar runs from overlay x 690 to 940 at y 494 to
# 510, its knob starting at x 710: window (947, 665). Steps of 16 pixels keep
# the pointer inside the knob's window of 30 overlay units either side.
{
    echo "20 press 0 947 665"
    x=947
    for f in $(seq 22 2 40); do
        x=$((x + 16))
        echo "$f move 0 $x 665"
    done
    echo "42 release 0 $x 665"
    # The drop button at overlay (290, 300) to (322, 332).
    echo "50 press 0 408 421"
    echo "52 release 0 408 421"
} >"$scratch/deflector.txt"

frames=60
on_display "$program" --scene 3 --seed 9 --frames $frames --data-dir "$scratch" --input "$scratch/deflector.txt" \
    --screenshot $frames "$scratch/deflector.png" --dump "$scratch/deflector.json" >"$scratch/log.txt" 2>&1 ||
    { cat "$scratch/log.txt"; fail "the window run failed"; }
cp "$scratch/deflector.png" "$shots/deflector_window.png"
dump="$scratch/deflector.json"
shot="$scratch/deflector.png"

[ "$("$dump_probe" "$dump" global room_select)" = "3.0" ] || fail "not in scene 3"
for kind in DeflectorControl_O DeflectorRed_sO DeflectorGreen_sO DeflectorBarL_sO DeflectorBarR_sO; do
    [ "$("$dump_probe" "$dump" count $kind)" = "1" ] || fail "not one $kind"
done

read -r _ _ sx sy <<<"$("$dump_probe" "$dump" where planet01_O 1280 720)"
read -r _ _ rx ry <<<"$("$dump_probe" "$dump" where DeflectorRed_sO 1280 720)"
read -r _ _ gx gy <<<"$("$dump_probe" "$dump" where DeflectorGreen_sO 1280 720)"
echo "star ($sx, $sy), red paddle ($rx, $ry), green paddle ($gx, $gy)"
# The knob ended at overlay x 830 (1107 pixels): a value of 3.52, 1268
# degrees, which is 188 degrees: left of the star, a little above it. 250
# world units are 83 pixels here.
[ "$rx" -ge $((sx - 90)) ] && [ "$rx" -le $((sx - 75)) ] && [ "$ry" -ge $((sy - 20)) ] && [ "$ry" -le "$sy" ] ||
    fail "the red paddle did not swing to the left of the star"
[ "$gx" -ge $((sx + 80)) ] && [ "$gx" -le $((sx + 86)) ] && [ "$gy" -ge $((sy - 1)) ] && [ "$gy" -le $((sy + 1)) ] ||
    fail "the green paddle left angle 0"

# Red where the red paddle is, green where the green one is.
reddest() { # x0 y0 x1 y1 -> the largest red-over-green excess, and green-over-red
    local best_r=0 best_g=0
    for yy in $(seq "$2" 3 "$4"); do
        for xx in $(seq "$1" 1 "$3"); do
            read -r r g b <<<"$("$png_probe" "$shot" pixel "$xx" "$yy")"
            [ $((r - g)) -gt $best_r ] && best_r=$((r - g))
            [ $((g - r)) -gt $best_g ] && best_g=$((g - r))
        done
    done
    echo "$best_r $best_g"
}
read -r red_r red_g <<<"$(reddest $((rx - 4)) $((ry - 12)) $((rx + 4)) $((ry + 12)))"
read -r green_r green_g <<<"$(reddest $((gx - 4)) $((gy - 12)) $((gx + 4)) $((gy + 12)))"
echo "at the red paddle: red by $red_r, green by $red_g; at the green paddle: red by $green_r, green by $green_g"
[ "$red_r" -ge 100 ] || fail "no red paddle drawn at ($rx, $ry)"
[ "$green_g" -ge 100 ] || fail "no green paddle drawn at ($gx, $gy)"
[ "$green_r" -le 40 ] || fail "something red at the green paddle: the red one did not move away"

# The bars' drags are below overlay y 200: the view stayed where it opened,
# the star at the window's middle, 320 pixels down.
[ "$sx" = "640" ] && [ "$sy" = "320" ] || fail "the camera moved: the star is at ($sx, $sy)"

# The drop button threw a small planet (the palette's start selection) in.
[ "$("$dump_probe" "$dump" count Object01_CO)" = "1" ] || fail "the drop button dropped nothing"
echo "PASS"
