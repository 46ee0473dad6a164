# What the game shows reads at the opening zoom of Whirligo (the whole world)
# on a 1280 x 720 window: a swipe barrier is at least 2 pixels thick in its
# colour at full strength, a small planet at least 6 pixels across, and the
# menu's high-score table is written 16 pixels high (in proportion to the
# window's height on an 800 x 450 one).
source "$(dirname "$0")/common.bash" "$1"

# ---- barriers and bodies ----
# The first game's script without its zoom: three swipes once the first
# planet is in play.
grep -v ' wheel ' "$(dirname "$0")/whirligo_game.input" >"$scratch/game.txt"
on_display "$program" --display 1280x720 --seed 3 --frames 214 --data-dir "$scratch" --set G_Const=50 \
    --input "$scratch/game.txt" --screenshot 212 "$scratch/game.png" --dump "$scratch/game.json" \
    >"$scratch/log.txt" 2>&1 || { cat "$scratch/log.txt"; fail "the game did not run"; }
cp "$scratch/game.png" "$shots/readable_barriers.png"
[ "$("$dump_probe" "$scratch/game.json" count swiperDeflector_sO)" = 3 ] || fail "the three barriers are not there"
# The first swipe, (700, 150) to (800, 150): level, so a column across its
# middle shows its thickness.
read -r _ thick <<<"$("$png_probe" "$scratch/game.png" extent 748 140 752 162 150)"
colour="$("$png_probe" "$scratch/game.png" region 748 140 752 162)"
echo "barrier: $thick pixels thick, $colour"
[ "$thick" -ge 2 ] || fail "the barrier is $thick pixels thick"
[ "$(field "$colour" brightest)" -ge 230 ] || fail "the barrier is pale: $colour"
count=0
while read -r _ _ px py; do
    [ "$px" -ge 10 ] && [ "$py" -ge 10 ] && [ "$px" -le 1270 ] && [ "$py" -le 710 ] || continue
    read -r bw bh <<<"$("$png_probe" "$scratch/game.png" extent $((px - 8)) $((py - 8)) $((px + 9)) $((py + 9)) 60)"
    echo "small planet at ($px, $py): $bw x $bh"
    [ "$bw" -ge 6 ] && [ "$bh" -ge 6 ] || fail "the small planet at ($px, $py) is $bw x $bh pixels"
    count=$((count + 1))
done < <("$dump_probe" "$scratch/game.json" where Object01_CO 1280 720; "$dump_probe" "$scratch/game.json" where Object02_CO 1280 720)
[ "$count" -ge 1 ] || fail "no small planet in view"

# ---- the high-score table ----
mkdir -p "$scratch/table"
python3 - "$scratch/table/highscores.json" <<'PY'
import json, sys
names = ["JOE", "ADA", "MAXIMILIANO", "KIM", "LEE", "ZOE", "PAT", "SAM", "ALEXANDRA", "BO"]
rows = [{"name": f"{n:<11}" + " " * 9 + "EHC"[i % 3] + "NLM"[i % 3] + f" R:{10 + 7 * i}", "score": 987654 - 91234 * i}
        for i, n in enumerate(names)]
json.dump({"scores": rows}, open(sys.argv[1], "w"))
PY
# The least height of the capitals (about 0.73 of the text's size: 16 pixels
# give 11.7; the old 12-pixel text gave 9).
for case in "1280x720 11" "800x450 7"; do
    read -r size least <<<"$case"
    w="${size%x*}"
    h="${size#*x}"
    xvfb-run -a -s "-screen 0 ${size}x24" "$program" --display "$size" --seed 3 --frames 12 --data-dir "$scratch/table" \
        --screenshot 10 "$scratch/table.png" >"$scratch/log.txt" 2>&1 || { cat "$scratch/log.txt"; fail "$size: the menu did not run"; }
    cp "$scratch/table.png" "$shots/readable_table_$size.png"
    # "JOE" at the start of the first row: world (50, 22) to (110, 40).
    read -r _ ink <<<"$("$png_probe" "$scratch/table.png" extent $((48 * w / 1280)) $((22 * w / 1280)) $((110 * w / 1280)) $((40 * w / 1280)) 150)"
    echo "$size: the first row's name is $ink pixels high"
    read -r _ last <<<"$("$png_probe" "$scratch/table.png" extent $((48 * w / 1280)) $((182 * w / 1280)) $((110 * w / 1280)) $((204 * w / 1280)) 150)"
    echo "$size: the tenth row's name is $last pixels high"
    [ "$ink" -ge "$least" ] || fail "$size: the high-score text is $ink pixels high, under $least"
    # The tenth row is whole on the glass, above the settings panel (y 208).
    [ "$last" -ge "$least" ] || fail "$size: the tenth row is not whole on the glass ($last pixels)"
done
echo "PASS"
