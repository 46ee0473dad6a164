# The first game opens on the whole world, twice its width: its star, small
# at this distance, is drawn where the dump says it is.
source "$(dirname "$0")/common.bash" "$1"

frames=60
on_display "$program" --scene 2 --seed 5 --frames $frames --data-dir "$scratch" \
    --screenshot $frames "$scratch/whirligo.png" --dump "$scratch/whirligo.json" >"$scratch/log.txt" 2>&1 ||
    { cat "$scratch/log.txt"; fail "the window run failed"; }
cp "$scratch/whirligo.png" "$shots/whirligo_window.png"
[ "$("$dump_probe" "$scratch/whirligo.json" global room_select)" = "2.0" ] || fail "not in scene 2"

stars="$("$dump_probe" "$scratch/whirligo.json" where planet01_O 1280 720)"
[ -n "$stars" ] || fail "scene 2 has no star"
while read -r _ _ sx sy; do
    around="$("$png_probe" "$scratch/whirligo.png" region $((sx - 6)) $((sy - 6)) $((sx + 7)) $((sy + 7)))"
    echo "star at ($sx, $sy): $around"
    [ "$(field "$around" brightest)" -ge 200 ] || fail "no star drawn at ($sx, $sy): $around"
done <<<"$stars"
# Left of the world (the view is twice its width) only the background colour
# shows: the starfield covers the world and no more. The palette bar and the
# status line stand in the left 150 and the top 80 window pixels.
outside="$("$png_probe" "$scratch/whirligo.png" region 150 80 300 720)"
echo "outside the world: $outside"
[ "$(field "$outside" colours)" -eq 1 ] || fail "the starfield spills out of the world: $outside"
inside="$("$png_probe" "$scratch/whirligo.png" region 400 100 600 300)"
echo "inside the world: $inside"
[ "$(field "$inside" colours)" -ge 20 ] || fail "no starfield inside the world: $inside"
echo "PASS"
