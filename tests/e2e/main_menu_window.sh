# The program opens on the main menu: the settings panel is light under its
# black labels, a tap on "Hard" ticks it, a tap on "Whirligo" enters the first
# game, the setting is still there when the program starts again, and the
# back key closes the window.
source "$(dirname "$0")/common.bash" "$1"

# A box shows on when it is clearly green beside its tick (X Y: the box's
# top-left corner).
is_ticked() {
    local rgb r g b
    rgb="$("$png_probe" "$1" pixel $(($2 + 15)) $(($3 + 15)))"
    read -r r g b <<<"$rgb"
    [ "$g" -ge 120 ] && [ "$g" -gt $((r + 40)) ] && [ "$g" -gt $((b + 40)) ]
}

cat >"$scratch/taps.txt" <<'TAPS'
# "Hard", then "Whirligo"
5 press 0 110 360
6 release 0 110 360
20 press 0 544 194
21 release 0 544 194
TAPS
on_display "$program" --seed 3 --frames 40 --data-dir "$scratch" --input "$scratch/taps.txt" \
    --screenshot 12 "$scratch/menu.png" --dump "$scratch/menu.json" >"$scratch/log.txt" 2>&1 ||
    { cat "$scratch/log.txt"; fail "the window run failed"; }
cp "$scratch/menu.png" "$shots/main_menu_window.png"

panel="$("$png_probe" "$scratch/menu.png" region 330 600 410 630)"
echo "settings panel: $panel"
[ "$(field "$panel" mean)" -ge 200 ] || fail "the settings panel is not light: $panel"
labels="$("$png_probe" "$scratch/menu.png" region 125 355 160 372)"
echo "label \"Hard\": $labels"
[ "$(field "$labels" colours)" -ge 3 ] || fail "no label drawn beside Hard: $labels"
is_ticked "$scratch/menu.png" 100 350 || fail "Hard is not ticked after its tap"
! is_ticked "$scratch/menu.png" 100 310 || fail "EASY is still ticked"
is_ticked "$scratch/menu.png" 225 310 || fail "NORMAL is not ticked"
quit="$("$png_probe" "$scratch/menu.png" pixel 544 450)"
echo "SELF DESTRUCT dome: $quit"
read -r qr qg qb <<<"$quit"
[ "$qr" -ge 150 ] && [ "$qg" -le 100 ] || fail "no red SELF DESTRUCT button: $quit"

[ "$("$dump_probe" "$scratch/menu.json" global room_select)" = "2.0" ] || fail "Whirligo did not choose scene 2"
[ "$("$dump_probe" "$scratch/menu.json" count planet01_O)" = "1" ] || fail "scene 2 is not the NORMAL world"
[ "$("$dump_probe" "$scratch/menu.json" global num_asteroids)" = "50.0" ] || fail "the arena is not on Hard"
grep -qx "hard=1" "$scratch/GameSettings.ini" || fail "the settings file does not hold Hard: $(cat "$scratch/GameSettings.ini")"

# Started again, the menu shows what the file holds; the back key ends it.
printf '4 key 8\n' >"$scratch/back.txt"
on_display "$program" --seed 3 --frames 100 --data-dir "$scratch" --input "$scratch/back.txt" \
    --screenshot 2 "$scratch/again.png" --dump "$scratch/again.json" >"$scratch/log2.txt" 2>&1 ||
    { cat "$scratch/log2.txt"; fail "the second window run failed"; }
is_ticked "$scratch/again.png" 100 350 || fail "Hard did not survive the restart"
frame="$(grep -o '"frame": *[0-9]*' "$scratch/again.json" | grep -o '[0-9]*$')"
[ "$frame" = "4" ] || fail "the back key did not end the program at frame 4 (ended at $frame)"
echo "PASS"
