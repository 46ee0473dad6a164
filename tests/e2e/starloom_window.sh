# From the main menu into "Starloom" as a player gets there: CRAZY difficulty
# and the Starloom button clicked, the view zoomed in by the wheel, one star of
# each of the five kinds placed by mouse from the palette's star buttons, the
# simulation started by the start button, then two small planets launched by
# slow drags beside the black hole, where they stay in orbit. The screenshot
# shows the stars, the asteroid belts and the orbiting bodies.
source "$(dirname "$0")/common.bash" "$1"

# The arena's overlay is half the window here (640 x 360 over 1280 x 720):
# palette box k (1 to 5) is at window (38, 112 + 80 (k - 1)), the start
# button's face at window (160 to 360, 20 to 80).
star_box_y=(112 192 272 352 432)
# After four wheel notches about the world's centre (720, 360), the five stars
# go at these window points, each 1000 to 1250 world units from the centre.
star_at=("720 360" "560 240" "880 240" "560 480" "880 480")
kinds=(planet01_O RedGiant RedDwarf WhiteDwarf BlackHole)

# A drag of `dx` window pixels to the right over `steps` frames, let go at
# (x, y): slow enough that the planet goes into orbit.
launch() {
    local frame=$1 x=$2 y=$3 dx=$4 steps=$5
    echo "$frame press 0 $((x - dx)) $y"
    for k in $(seq 1 "$steps"); do echo "$((frame + k)) move 0 $((x - dx + dx * k / steps)) $y"; done
    echo "$((frame + steps + 1)) release 0 $x $y"
}

{
    echo "5 press 0 110 400"   # CRAZY
    echo "6 release 0 110 400"
    echo "20 press 0 944 394"  # Starloom
    echo "21 release 0 944 394"
    echo "30 wheel 720 360 4"
    for i in 0 1 2 3 4; do
        f=$((40 + 35 * i))
        # Choose the kind (its press blocks placement for 15 frames), then
        # click in the world 20 frames later.
        echo "$f press 0 38 ${star_box_y[$i]}"
        echo "$((f + 2)) release 0 38 ${star_box_y[$i]}"
        echo "$((f + 20)) press 0 ${star_at[$i]}"
        echo "$((f + 22)) release 0 ${star_at[$i]}"
    done
    echo "215 press 0 260 50"  # start
    echo "217 release 0 260 50"
    echo "230 press 0 38 192"  # the small planet (box 2)
    echo "232 release 0 38 192"
    launch 250 880 420 10 10
    launch 280 880 400 12 10
} >"$scratch/starloom.txt"

frames=520
on_display "$program" --seed 4 --frames $frames --data-dir "$scratch" --input "$scratch/starloom.txt" \
    --screenshot $frames "$scratch/starloom.png" --dump "$scratch/starloom.json" >"$scratch/log.txt" 2>&1 ||
    { cat "$scratch/log.txt"; fail "the window run failed"; }
cp "$scratch/starloom.png" "$shots/starloom_window.png"
dump="$scratch/starloom.json"
shot="$scratch/starloom.png"

[ "$("$dump_probe" "$dump" global room_select)" = "4.0" ] || fail "the menu did not lead into Starloom"
[ "$("$dump_probe" "$dump" global num_asteroids)" = "100.0" ] || fail "CRAZY was not chosen on the menu"
# Placement is over: the simulation runs.
[ "$("$dump_probe" "$dump" global world_config)" = "0.0" ] || fail "still placing stars"
[ "$("$dump_probe" "$dump" count config_ctrl)" = "0" ] || fail "the start button did not end placement"
[ "$("$dump_probe" "$dump" count RuntimeDataManager)" = "1" ] || fail "no director after placement"
[ "$("$dump_probe" "$dump" count Create_objs)" = "1" ] || fail "no asteroid field after placement"

# One star of each kind where it was clicked, drawn there.
for i in 0 1 2 3 4; do
    kind=${kinds[$i]}
    [ "$("$dump_probe" "$dump" count "$kind")" = "1" ] || fail "not one $kind"
    read -r _ _ sx sy <<<"$("$dump_probe" "$dump" where "$kind" 1280 720)"
    read -r cx cy <<<"${star_at[$i]}"
    [ $((sx - cx)) -ge -3 ] && [ $((sx - cx)) -le 3 ] && [ $((sy - cy)) -ge -3 ] && [ $((sy - cy)) -le 3 ] ||
        fail "$kind at ($sx, $sy), not where it was clicked ($cx, $cy)"
    around="$("$png_probe" "$shot" region $((sx - 6)) $((sy - 6)) $((sx + 7)) $((sy + 7)))"
    echo "$kind at ($sx, $sy): $around"
    [ "$(field "$around" brightest)" -ge 200 ] || fail "no $kind drawn at ($sx, $sy): $around"
    [ "$(field "$around" lit)" -ge 40 ] || fail "the $kind is too small: $around"
done

# The belts: the field's asteroids in the window are drawn where they are.
asteroids="$("$dump_probe" "$dump" where Asteroid_CO 1280 720)"
total=0
shown=0
drawn=0
beside=0
while read -r _ _ ax ay; do
    total=$((total + 1))
    # Clear of the palette bar and the window's edges.
    if ! { [ "$ax" -ge 120 ] && [ "$ax" -le 1235 ] && [ "$ay" -ge 5 ] && [ "$ay" -le 690 ]; }; then continue; fi
    shown=$((shown + 1))
    dot="$("$png_probe" "$shot" region $((ax - 2)) $((ay - 2)) $((ax + 3)) $((ay + 3)))"
    if [ "$(field "$dot" brightest)" -ge 100 ]; then drawn=$((drawn + 1)); fi
    # The same test a little way off: the starfield alone seldom passes it.
    off="$("$png_probe" "$shot" region $((ax + 35)) $((ay + 21)) $((ax + 40)) $((ay + 26)))"
    if [ "$(field "$off" brightest)" -ge 100 ]; then beside=$((beside + 1)); fi
done <<<"$asteroids"
echo "asteroids: $total, $shown in the window, $drawn of them drawn; $beside bright spots beside them"
[ "$total" -ge 100 ] || fail "no asteroid belts: $total asteroids"
[ "$shown" -ge 30 ] || fail "the belts are not in view: $shown asteroids"
[ $((drawn * 10)) -ge $((shown * 9)) ] || fail "the belts are not drawn: $drawn of $shown asteroids"
[ $((beside * 3)) -le "$shown" ] || fail "bright everywhere, not only at the asteroids: $beside of $shown"

# The two launched planets orbit the black hole, and are drawn.
read -r _ _ bx by <<<"$("$dump_probe" "$dump" where BlackHole 1280 720)"
planets="$("$dump_probe" "$dump" where Object01_CO 1280 720)"
[ "$(echo "$planets" | grep -c .)" = "2" ] || fail "not two planets in play: $planets"
while read -r _ _ px py; do
    distance=$(((px - bx) * (px - bx) + (py - by) * (py - by)))
    echo "planet at ($px, $py), $distance square pixels from the black hole"
    # Between 30 and 350 window pixels (190 to 2200 world units) away.
    [ "$distance" -ge 900 ] && [ "$distance" -le 122500 ] || fail "a planet left the black hole: ($px, $py)"
    around="$("$png_probe" "$shot" region $((px - 3)) $((py - 3)) $((px + 4)) $((py + 4)))"
    echo "planet: $around"
    [ "$(field "$around" brightest)" -ge 100 ] || fail "the planet is not drawn: $around"
done <<<"$planets"
[ "$("$dump_probe" "$dump" global obj1List | grep -o , | wc -l)" = "1" ] || fail "not two planets launched"
echo "PASS"
