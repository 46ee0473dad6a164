# A window resized while a scene is shown is laid out again at once, as if the
# scene had been entered at the new size: from 1280 x 720 to 1024 x 768 (4:3)
# and to 1600 x 720 (20:9), in the menu, in Whirligo and in Starloom. A star
# (zoomed in on) is still round on the screenshot, the menu's round game
# button too, and a click on the menu's SOUND box where it is now drawn ticks
# it. Whirligo and Starloom opened at 1600 x 720, 2400 x 1080 and 2560 x 1080
# show their whole world's outline inside the window. A game recorded with a
# resize in it replays without a window to the same state.
source "$(dirname "$0")/common.bash" "$1"

# Waits (up to two minutes: a busy machine is slow, not wrong) until FILE has
# a line matching the extended regular expression; fails naming WHAT
# otherwise.
wait_for_match() {
    local file="$1" pattern="$2" what="$3" start=$SECONDS
    until grep -qE "$pattern" "$file" 2>/dev/null; do
        [ $((SECONDS - start)) -lt 120 ] || fail "waited two minutes for $what"
        sleep 0.05
    done
}

# The frame of the resize to W x H that the game took, from a --progress log.
resize_frame() {
    sed -n "s/^input \([0-9]*\) resize $2 $3\$/\1/p" "$1" | head -1
}

# "W H" of the pixels brighter than T around (X, Y), R pixels each way.
extent_around() {
    local png="$1" x="$2" y="$3" r="$4" t="$5"
    "$png_probe" "$png" extent $((x - r)) $((y - r)) $((x + r + 1)) $((y + r + 1)) "$t"
}

# Fails unless W and H differ by at most 6% of the larger (and 2 pixels).
check_round() {
    local what="$1" w="$2" h="$3"
    local big=$((w > h ? w : h)) diff=$((w > h ? w - h : h - w))
    echo "$what: $w x $h"
    [ "$w" -ge 10 ] && [ "$h" -ge 10 ] || fail "$what: nothing round found ($w x $h)"
    [ $((diff * 100)) -le $((big * 6)) ] || [ "$diff" -le 2 ] || fail "$what is drawn stretched: $w x $h"
}

# Plays one window run in a 1280 x 720 window on a 2560 x 1440 virtual screen:
# the script $scratch/NAME.txt, and once the game has taken its line matching
# AFTER (the input lines it says with --progress), the window resized to
# W x H; once the game has taken the resize, the snippet $scratch/NAME.then
# (if any) runs with $win set. Leaves $scratch/NAME.rec (the replay file),
# NAME.progress, NAME.png (frame SHOT) and NAME.json.
play_resized() {
    local name="$1" after="$2" w="$3" h="$4" shot="$5" frames="$6"
    shift 6
    mkdir -p "$scratch/$name.data"
    cat >"$scratch/$name.sh" <<PLAY
set -e
"$program" --progress --display 1280x720 --seed 3 --frames $frames --data-dir "$scratch/$name.data" $* \\
    --input "$scratch/$name.txt" --record "$scratch/$name.rec" \\
    --screenshot $shot "$scratch/$name.png" --dump "$scratch/$name.json" >"$scratch/$name.progress" &
game=\$!
$(declare -f fail wait_for_match)
win=\$(xdotool search --sync --name Whirligo | head -1)
wait_for_match "$scratch/$name.progress" '^input ${after#^}' "the game to take the script's line '$after'"
xdotool windowsize "\$win" $w $h
wait_for_match "$scratch/$name.progress" '^input [0-9]+ resize $w $h\$' "the game to take the resize"
if [ -f "$scratch/$name.then" ]; then source "$scratch/$name.then"; fi
wait \$game
PLAY
    xvfb-run -a -s "-screen 0 2560x1440x24" bash "$scratch/$name.sh" >"$scratch/$name.log" 2>&1 ||
        { cat "$scratch/$name.log"; fail "$name: the window run failed"; }
    local at
    at="$(resize_frame "$scratch/$name.progress" "$w" "$h")"
    [ -n "$at" ] && [ "$at" -lt "$shot" ] || fail "$name: the resize (frame ${at:-none}) did not come before frame $shot"
    [ "$("$png_probe" "$scratch/$name.png" size)" = "$w $h" ] || fail "$name: the screenshot is not $w x $h"
    cp "$scratch/$name.png" "$shots/resize_$name.png"
}

# The view, and in the arenas the overlay, have the window's shape: nothing
# is stretched. (The menu draws nothing in its overlay, which the rules keep
# at 1280 x 720.)
check_view_shape() {
    local json="$1" w="$2" h="$3" what="$4" overlay="${5:-overlay}"
    python3 - "$json" "$w" "$h" "$what" "$overlay" <<'PY' || fail "$4: the picture does not have the window's shape"
import json, sys
d = json.load(open(sys.argv[1]))
w, h = int(sys.argv[2]), int(sys.argv[3])
v, o = d["view"], d["overlay"]
print(f"{sys.argv[4]}: view {v['width']:.1f} x {v['height']:.1f}, overlay {o['width']:.1f} x {o['height']:.1f}")
shapes = [v["height"] / v["width"]] + ([o["height"] / o["width"]] if sys.argv[5] == "overlay" else [])
sys.exit(0 if all(abs(s - h / w) < 1e-9 for s in shapes) else 1)
PY
}

# ---- the menu: the round Whirligo button, and a click on SOUND ----
for size in 1024x768 1600x720; do
    w="${size%x*}"
    h="${size#*x}"
    # The menu's view is 1280 wide at 4:3, 720 high at 20:9.
    if [ "$w" = 1024 ]; then scale_num=4 scale_den=5; else scale_num=1 scale_den=1; fi
    printf '5 move 0 10 10\n' >"$scratch/menu_$w.txt"
    # The SOUND box's middle, world (237, 272), in the new window's pixels.
    cat >"$scratch/menu_$w.then" <<THEN
xdotool mousemove --window "\$win" $((237 * scale_num / scale_den)) $((272 * scale_num / scale_den)) click 1
wait_for_match "$scratch/menu_$w.progress" '^input [0-9]+ release 0 ' "the game to take the click"
THEN
    play_resized "menu_$w" '^5 move' "$w" "$h" 150 160
    check_view_shape "$scratch/menu_$w.json" "$w" "$h" "menu $size" view-only
    # The Whirligo button's ring, world (480..608, 130..258), centre (544, 194).
    read -r bw bh <<<"$(extent_around "$scratch/menu_$w.png" $((544 * scale_num / scale_den)) \
        $((194 * scale_num / scale_den)) $((62 * scale_num / scale_den)) 150)"
    check_round "menu $size: the Whirligo button's bright middle" "$bw" "$bh"
    click="$(sed -n 's/^input \([0-9]*\) release 0 .*/\1/p' "$scratch/menu_$w.progress" | head -1)"
    [ "$click" -lt 160 ] || fail "menu $size: the click came too late (frame $click)"
    [ "$("$dump_probe" "$scratch/menu_$w.json" global sound)" = "1.0" ] ||
        fail "menu $size: the click on SOUND after the resize did not tick it"
    grep -qx "sound=1" "$scratch/menu_$w.data/GameSettings.ini" || fail "menu $size: sound=1 is not in the settings"
done

# ---- Whirligo and Starloom: the star stays round ----
for size in 1024x768 1600x720; do
    w="${size%x*}"
    h="${size#*x}"
    # Zoomed in about the star at the world's middle, which is the window's.
    printf '10 wheel 640 360 12\n' >"$scratch/whirligo_$w.txt"
    play_resized "whirligo_$w" '^10 wheel' "$w" "$h" 150 152 --scene 2
    check_view_shape "$scratch/whirligo_$w.json" "$w" "$h" "Whirligo $size"
    read -r sw sh <<<"$(extent_around "$scratch/whirligo_$w.png" $((w / 2)) $((h / 2)) 90 160)"
    check_round "Whirligo $size: the star" "$sw" "$sh"

    # Starloom: an ordinary star placed at the window's middle after the zoom.
    cat >"$scratch/starloom_$w.txt" <<'SCRIPT'
10 wheel 640 360 12
20 press 0 38 112
22 release 0 38 112
40 press 0 640 360
42 release 0 640 360
SCRIPT
    play_resized "starloom_$w" '^42 release' "$w" "$h" 150 152 --scene 4
    check_view_shape "$scratch/starloom_$w.json" "$w" "$h" "Starloom $size"
    [ "$("$dump_probe" "$scratch/starloom_$w.json" count planet01_O)" = 1 ] || fail "Starloom $size: no star placed"
    read -r sx sy _ <<<"$("$dump_probe" "$scratch/starloom_$w.json" where planet01_O "$w" "$h" | awk '{print $3, $4}')"
    read -r sw sh <<<"$(extent_around "$scratch/starloom_$w.png" "${sx%.*}" "${sy%.*}" 90 160)"
    check_round "Starloom $size: the star at ($sx, $sy)" "$sw" "$sh"
done

# ---- the whole world inside the window on wide displays ----
for size in 1600x720 2400x1080 2560x1080; do
    w="${size%x*}"
    h="${size#*x}"
    for scene in 2 4; do
        xvfb-run -a -s "-screen 0 ${size}x24" "$program" --display "$size" --scene $scene --seed 3 --frames 30 \
            --data-dir "$scratch" --screenshot 28 "$scratch/wide.png" --dump "$scratch/wide.json" \
            >"$scratch/wide.log" 2>&1 || { cat "$scratch/wide.log"; fail "$size scene $scene: the run failed"; }
        cp "$scratch/wide.png" "$shots/resize_whole_world_${scene}_$size.png"
        read -r x0 y0 x1 y1 <<<"$(python3 - "$scratch/wide.json" "$w" "$h" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
w, h = int(sys.argv[2]), int(sys.argv[3])
v, world = d["view"], d["world"]
px = lambda x: (x - v["x"]) / v["width"] * w
py = lambda y: (y - v["y"]) / v["height"] * h
print(round(px(0)), round(py(0)), round(px(world["width"])), round(py(world["height"])))
PY
)"
        echo "$size scene $scene: the world's outline at ($x0, $y0) to ($x1, $y1)"
        [ "$x0" -ge 0 ] && [ "$y0" -ge 0 ] && [ "$x1" -le "$w" ] && [ "$y1" -le "$h" ] ||
            fail "$size scene $scene: the world reaches past the window"
        # The outline's bottom edge is drawn there, in its blue.
        edge="$("$png_probe" "$scratch/wide.png" region $(((x0 + x1) / 2 - 50)) $((y1 - 3)) $(((x0 + x1) / 2 + 50)) $((y1 + 3)))"
        echo "$size scene $scene: bottom edge $edge"
        [ "$(field "$edge" brightest)" -ge 100 ] || fail "$size scene $scene: no outline along the world's bottom"
    done
done

# ---- a recorded game with a resize replays to the same state ----
cat >"$scratch/replay.txt" <<'SCRIPT'
20 press 0 544 194
21 release 0 544 194
60 wheel 640 360 3
SCRIPT
cat >"$scratch/replay.then" <<THEN
# A swipe in the new window's pixels, the live input of the game.
xdotool mousemove --window "\$win" 300 300 mousedown 1 mousemove --window "\$win" 360 320 \
    mousemove --window "\$win" 420 340 mouseup 1
wait_for_match "$scratch/replay.progress" '^input [0-9]+ release 0 ' "the game to take the swipe"
THEN
play_resized replay '^60 wheel' 1600 720 200 220 --set G_Const=50
"$bin/whirligo_replay_tool" "$scratch/replay.rec" --print input >"$scratch/replay.input" ||
    fail "the record is not a replay file"
grep -qE '^[0-9]+ press 0 ' <(sed -n '/resize 1600 720/,$p' "$scratch/replay.input") ||
    fail "the live swipe after the resize is not in the record"
"$program" --replay "$scratch/replay.rec" --dump "$scratch/replayed.json" || fail "the replay failed"
cmp -s "$scratch/replay.json" "$scratch/replayed.json" || {
    diff <(tr ',' '\n' <"$scratch/replay.json") <(tr ',' '\n' <"$scratch/replayed.json") | head -20
    fail "the replay's state differs from the game played with a resize"
}
echo "PASS"
