# The window shows scene 1 as the game has it: the starfield, the star at the
# centre, and a body launched by a drag where it was let go.
source "$(dirname "$0")/common.bash" "$1"

cat >"$scratch/launch.txt" <<'SCRIPT'
# a drag to the right, let go at (1000, 250)
30 press 0 900 250
32 move 0 930 250
34 move 0 960 250
36 move 0 990 250
38 release 0 1000 250
SCRIPT
frames=42
on_display "$program" --scene 1 --seed 11 --frames $frames --data-dir "$scratch" --input "$scratch/launch.txt" \
    --screenshot $frames "$scratch/arena.png" --dump "$scratch/arena.json" >"$scratch/log.txt" 2>&1 ||
    { cat "$scratch/log.txt"; fail "the window run failed"; }
cp "$scratch/arena.png" "$shots/arena_window.png"

size="$("$png_probe" "$scratch/arena.png" size)"
[ "$size" = "1280 720" ] || fail "screenshot is $size, not 1280 720"
[ "$("$dump_probe" "$scratch/arena.json" global room_select)" = "1.0" ] || fail "not in scene 1"

# The starfield: faint stars in a corner far from the star.
corner="$("$png_probe" "$scratch/arena.png" region 0 0 320 180)"
echo "corner: $corner"
[ "$(field "$corner" lit)" -ge 10 ] || fail "no stars in the background: $corner"
[ "$(field "$corner" colours)" -ge 8 ] || fail "the background is flat: $corner"

# The star at the centre of the world, near the window's centre.
star="$("$dump_probe" "$scratch/arena.json" where planet01_O 1280 720)"
[ -n "$star" ] || fail "the dump holds no star"
{
    read -r _ _ sx sy <<<"$(echo "$star" | head -1)"
    echo "star at window ($sx, $sy)"
    [ "${sx%.*}" -ge 560 ] && [ "${sx%.*}" -le 720 ] && [ "${sy%.*}" -ge 280 ] && [ "${sy%.*}" -le 440 ] ||
        fail "the star is not near the window's centre: $sx $sy"
    centre="$("$png_probe" "$scratch/arena.png" region $((sx - 12)) $((sy - 12)) $((sx + 13)) $((sy + 13)))"
    echo "star: $centre"
    [ "$(field "$centre" brightest)" -ge 240 ] || fail "no bright star at the centre: $centre"
    [ "$(field "$centre" mean)" -ge 150 ] || fail "the star's body is not drawn: $centre"
    [ "$(field "$centre" lit)" -ge 500 ] || fail "the star is too small: $centre"
}

# The launched body, where the dump says it is.
bodies="$("$dump_probe" "$scratch/arena.json" where Object01_CO 1280 720)"
[ -n "$bodies" ] || fail "the dump holds no launched body"
{
    read -r _ _ px py <<<"$(echo "$bodies" | head -1)"
    echo "body at window ($px, $py)"
    [ "${px%.*}" -ge 900 ] && [ "${px%.*}" -le 1100 ] || fail "the body is not where it was let go: $px $py"
    around="$("$png_probe" "$scratch/arena.png" region $((px - 8)) $((py - 8)) $((px + 9)) $((py + 9)))"
    echo "body: $around"
    [ "$(field "$around" brightest)" -ge 120 ] || fail "nothing drawn where the body is: $around"
}
echo "PASS"
