# On a 20:9 phone (2400x1080), a 16:9 screen (1280x720) and a 4:3 one
# (1024x768): the whole menu is on the screen with its backdrop behind it and
# the Vibrate card under its box; every star of the first game on LARGE and
# MASSIVE shows as a glow; scene 1 shows its whole status line and all six
# kind buttons; the aim preview draws a path while a launch is held, and the
# game it runs alongside is the same to the last number.
source "$(dirname "$0")/common.bash" "$1"

# Runs the window on a virtual display of the given size.
on_display_sized() {
    local size="$1"
    shift
    xvfb-run -a -s "-screen 0 ${size}x24" "$@"
}

# "x y": the window pixel of a menu point (world pixels) on a W x H window.
# The menu's view is the whole width (1280) on 16:9 and narrower displays,
# the whole height (720) on wider ones; either way it keeps the display's
# shape, so one scale maps both axes.
menu_pixel() {
    local w="$1" h="$2" x="$3" y="$4"
    if [ $((w * 720)) -ge $((h * 1280)) ]; then
        echo "$((x * h / 720)) $((y * h / 720))"
    else
        echo "$((x * w / 1280)) $((y * w / 1280))"
    fi
}

# Fails unless every star of the dump shows at least 8 pixels across.
check_stars() {
    local png="$1" json="$2" w="$3" h="$4" what="$5" count=0
    while read -r _ _ sx sy; do
        sx="${sx%.*}"
        sy="${sy%.*}"
        local extent
        extent="$("$png_probe" "$png" extent $((sx - 20)) $((sy - 20)) $((sx + 21)) $((sy + 21)) 90)"
        read -r ew eh <<<"$extent"
        echo "$what: star at ($sx, $sy) shows $ew x $eh"
        [ "$ew" -ge 8 ] && [ "$eh" -ge 8 ] || fail "$what: the star at ($sx, $sy) is only $ew x $eh pixels"
        count=$((count + 1))
    done < <("$dump_probe" "$json" where planet01_O "$w" "$h")
    [ "$count" -ge 1 ] || fail "$what: no star in the dump"
}

for size in 2400x1080 1280x720 1024x768; do
    w="${size%x*}"
    h="${size#*x}"
    data="$scratch/data_$size"
    mkdir -p "$data"

    # ---- the menu ----
    on_display_sized "$size" "$program" --display "$size" --seed 3 --frames 12 --data-dir "$data" \
        --screenshot 10 "$scratch/menu.png" >"$scratch/log.txt" 2>&1 ||
        { cat "$scratch/log.txt"; fail "$size: the menu did not run"; }
    cp "$scratch/menu.png" "$shots/every_screen_shape_menu_$size.png"
    [ "$("$png_probe" "$scratch/menu.png" size)" = "$w $h" ] || fail "$size: the screenshot is not $w x $h"
    # The lowest controls of the panel: the OBJECTS2 box (100, 600) and the
    # bottom of "Set Colour" (225..325, 560..620), on the light panel.
    read -r bx by <<<"$(menu_pixel "$w" "$h" 104 604)"
    read -r ex ey <<<"$(menu_pixel "$w" "$h" 116 616)"
    box="$("$png_probe" "$scratch/menu.png" region "$bx" "$by" "$ex" "$ey")"
    echo "$size OBJECTS2 box: $box"
    [ "$(field "$box" mean)" -ge 150 ] || fail "$size: the OBJECTS2 box is not on the screen: $box"
    read -r px py <<<"$(menu_pixel "$w" "$h" 180 624)"
    read -r qx qy <<<"$(menu_pixel "$w" "$h" 210 636)"
    panel="$("$png_probe" "$scratch/menu.png" region "$px" "$py" "$qx" "$qy")"
    echo "$size panel bottom: $panel"
    [ "$(field "$panel" mean)" -ge 180 ] || fail "$size: the bottom of the panel is not on the screen: $panel"
    # "GAME MENU" stands on the panel's dark title band (80..420 x 208..257).
    read -r tx ty <<<"$(menu_pixel "$w" "$h" 90 212)"
    read -r ux uy <<<"$(menu_pixel "$w" "$h" 410 254)"
    title="$("$png_probe" "$scratch/menu.png" region "$tx" "$ty" "$ux" "$uy")"
    echo "$size title band: $title"
    [ "$(field "$title" brightest)" -ge 220 ] || fail "$size: no white title on the band: $title"
    [ "$(field "$title" mean)" -le 120 ] || fail "$size: the title band is not dark: $title"
    # The Vibrate card: light, beside its label, where its box is (128 in from
    # the view's right and bottom edges, which are the window's).
    if [ $((w * 720)) -ge $((h * 1280)) ]; then scale_num=$h; scale_den=720; else scale_num=$w; scale_den=1280; fi
    cx0=$((w - 128 * scale_num / scale_den + 70 * scale_num / scale_den))
    cy0=$((h - 128 * scale_num / scale_den - 8 * scale_num / scale_den))
    cx1=$((cx0 + 30 * scale_num / scale_den))
    cy1=$((cy0 + 6 * scale_num / scale_den))
    card="$("$png_probe" "$scratch/menu.png" region "$cx0" "$cy0" "$cx1" "$cy1")"
    echo "$size Vibrate card: $card"
    [ "$(field "$card" mean)" -ge 180 ] || fail "$size: no light card under the Vibrate label: $card"
    # The backdrop fills the screen: the band beyond the design (below it on
    # a squarer display, right of it on a wider one) is space, not bare black.
    read -r dx dy <<<"$(menu_pixel "$w" "$h" 1280 720)"
    band=""
    if [ $((h - dy)) -ge 20 ]; then band="0 $((dy + 4)) $((w / 2)) $h"; fi
    if [ $((w - dx)) -ge 20 ]; then band="$((dx + 4)) 0 $w $((h / 2))"; fi
    if [ -n "$band" ]; then
        # shellcheck disable=SC2086
        beyond="$("$png_probe" "$scratch/menu.png" region $band)"
        echo "$size beyond the design ($band): $beyond"
        [ "$(field "$beyond" colours)" -ge 20 ] || fail "$size: the backdrop does not fill the band: $beyond"
        [ "$(field "$beyond" mean)" -ge 8 ] || fail "$size: the band beyond the design is black: $beyond"
    fi

    # ---- the first game, on LARGE and on MASSIVE: every star is seen ----
    for world in large massive; do
        if [ "$world" = large ]; then keys="small=0\nmedium=1\nlarge=0"; else keys="small=0\nmedium=0\nlarge=1"; fi
        printf "[config]\n$keys\n" >"$data/GameSettings.ini"
        on_display_sized "$size" "$program" --display "$size" --scene 2 --seed 3 --frames 40 --data-dir "$data" \
            --screenshot 40 "$scratch/game.png" --dump "$scratch/game.json" >"$scratch/log.txt" 2>&1 ||
            { cat "$scratch/log.txt"; fail "$size: the first game did not run"; }
        cp "$scratch/game.png" "$shots/every_screen_shape_${world}_$size.png"
        stars="$("$dump_probe" "$scratch/game.json" count planet01_O)"
        if [ "$world" = large ]; then [ "$stars" = 3 ] || fail "LARGE has $stars stars"; else
            [ "$stars" = 5 ] || fail "MASSIVE has $stars stars"; fi
        check_stars "$scratch/game.png" "$scratch/game.json" "$w" "$h" "$size $world"
    done
    rm -f "$data/GameSettings.ini"

    # ---- scene 1: the status line and the six buttons ----
    on_display_sized "$size" "$program" --display "$size" --scene 1 --seed 3 --frames 40 --data-dir "$data" \
        --screenshot 40 "$scratch/arena.png" --dump "$scratch/arena.json" >"$scratch/log.txt" 2>&1 ||
        { cat "$scratch/log.txt"; fail "$size: scene 1 did not run"; }
    cp "$scratch/arena.png" "$shots/every_screen_shape_scene1_$size.png"
    gw="$("$dump_probe" "$scratch/arena.json" global gui_width)"
    gh="$("$dump_probe" "$scratch/arena.json" global gui_height)"
    echo "$size scene 1 overlay: $gw x $gh"
    # Overlay units to window pixels, x100 to stay in whole numbers.
    kx=$(awk -v w="$w" -v g="$gw" 'BEGIN { printf "%d", w * 100 / g }')
    ky=$(awk -v h="$h" -v g="$gh" 'BEGIN { printf "%d", h * 100 / g }')
    for top in 40 80 120 160 200 240; do
        y0=$(((top + 8) * ky / 100))
        y1=$(((top + 24) * ky / 100))
        [ "$y1" -le "$h" ] || fail "$size: the kind button at $top is below the screen"
        button="$("$png_probe" "$scratch/arena.png" region $((8 * kx / 100)) "$y0" $((30 * kx / 100)) "$y1")"
        [ "$(field "$button" lit)" -ge 20 ] || fail "$size: no kind button drawn at $top: $button"
    done
    # "Score:0" ends well inside the right edge: its text lies in 500..600.
    [ $((600 * kx / 100)) -le "$w" ] || fail "$size: the score runs past the screen"
    score="$("$png_probe" "$scratch/arena.png" region $((500 * kx / 100)) 0 $((560 * kx / 100)) $((14 * ky / 100)))"
    echo "$size score: $score"
    [ "$(field "$score" brightest)" -ge 200 ] || fail "$size: no score drawn: $score"
    round="$("$png_probe" "$scratch/arena.png" region $((350 * kx / 100)) 0 $((410 * kx / 100)) $((14 * ky / 100)))"
    [ "$(field "$round" brightest)" -ge 200 ] || fail "$size: no round drawn: $round"
done

# ---- an off-view marker shows whole at the window's edge ----
cat >"$scratch/fling.txt" <<'SCRIPT'
# a launch to the right, out of the view but not out of the world
30 press 0 1100 360
35 move 0 1115 360
40 move 0 1130 360
44 move 0 1150 360
45 release 0 1150 360
SCRIPT
on_display "$program" --scene 1 --seed 3 --frames 110 --data-dir "$scratch" --input "$scratch/fling.txt" \
    --screenshot 110 "$scratch/marker.png" --dump "$scratch/marker.json" >"$scratch/log.txt" 2>&1 ||
    { cat "$scratch/log.txt"; fail "the marker run failed"; }
cp "$scratch/marker.png" "$shots/every_screen_shape_marker.png"
read -r bx _ <<<"$("$dump_probe" "$scratch/marker.json" where Object01_CO 1280 720)"
[ -n "$bx" ] && [ "${bx%.*}" -gt 5760 ] || fail "the body did not leave the view: $bx"
# The marker (a round 32-pixel sprite, about 11 window pixels in scene 1)
# shows whole against the right edge: as wide as it is high, where a marker
# centred on the edge shows only its left half.
read -r mw mh <<<"$("$png_probe" "$scratch/marker.png" extent 1240 340 1280 380 60)"
echo "marker: $mw x $mh"
[ "$mh" -ge 6 ] && [ "$mw" -ge $((mh - 1)) ] || fail "the off-view marker is cut by the window's edge: $mw x $mh"

# ---- the aim preview: a held drag in scene 1 draws the path ahead ----
cat >"$scratch/hold.txt" <<'SCRIPT'
# a slow drag to the left, held at (960, 190) from frame 60 on
30 press 0 1060 200
40 move 0 1030 197
50 move 0 1000 194
60 move 0 960 190
SCRIPT
for aim in 0 1; do
    on_display "$program" --scene 1 --seed 11 --frames 70 --data-dir "$scratch" --input "$scratch/hold.txt" \
        --set aim_preview=$aim --screenshot 70 "$scratch/aim$aim.png" >"$scratch/log.txt" 2>&1 ||
        { cat "$scratch/log.txt"; fail "the aim run failed"; }
done
cp "$scratch/aim1.png" "$shots/every_screen_shape_aim.png"
# Left of the finger, where the body would go: a lit trail only with AIM on.
off="$("$png_probe" "$scratch/aim0.png" region 700 150 950 230)"
on="$("$png_probe" "$scratch/aim1.png" region 700 150 950 230)"
echo "ahead of the finger, AIM off: $off"
echo "ahead of the finger, AIM on: $on"
[ "$(field "$on" lit)" -ge $(($(field "$off" lit) + 60)) ] || fail "no path drawn ahead of the finger: $on"

# The same scripted game, headless, with the preview on and off: the same
# dump but for the setting's own global.
cat >"$scratch/launches.txt" <<'SCRIPT'
30 press 0 1060 200
40 move 0 1030 197
50 move 0 1000 194
60 move 0 960 190
70 release 0 960 190
120 press 0 400 500
124 move 0 420 470
128 release 0 425 465
SCRIPT
for aim in 0 1; do
    "$program" --headless --scene 1 --seed 11 --frames 400 --data-dir "$scratch" --input "$scratch/launches.txt" \
        --set aim_preview=$aim --dump "$scratch/dump$aim.json" >/dev/null 2>&1 || fail "the headless run failed"
    grep -v '"aim_preview"' "$scratch/dump$aim.json" >"$scratch/cut$aim.json"
done
cmp -s "$scratch/cut0.json" "$scratch/cut1.json" || fail "the preview changed the game: $(diff "$scratch/cut0.json" "$scratch/cut1.json" | head -5)"
[ "$("$dump_probe" "$scratch/dump1.json" count Object01_CO)" -ge 1 ] || fail "no body was launched"
echo "PASS"
