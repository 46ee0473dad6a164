# Not a test: measures the frame rate of the window in the sandbox's heaviest
# state a player reaches by hand. From the menu (CRAZY, MASSIVE, Starloom), 50
# stars are placed by mouse, ten of each kind on a 10 x 5 grid; the
# simulation is started and every star is fed heavy bodies, launched with no
# drag right on it, one more than its burst needs, until all of them have
# burst. The window runs to the end of the feeding and, in a second run at
# the same time, 600 frames further; the difference of the two wall times is
# the time of those 600 frames.
#
#   bash tests/e2e/sandbox_fps.sh build/whirligo
source "$(dirname "$0")/common.bash" "$1"

box_y=(112 192 272 352 432)
feeds=(5 5 4 4 3) # planet01_O, RedGiant, RedDwarf, WhiteDwarf, BlackHole
script="$scratch/heavy.txt"
f=0
ev() { echo "$f $*" >>"$script"; }
f=5; ev press 0 110 400; f=6; ev release 0 110 400    # CRAZY
f=20; ev press 0 235 400; f=21; ev release 0 235 400  # MASSIVE
f=40; ev press 0 944 394; f=41; ev release 0 944 394  # Starloom
f=60
xs=(); ys=(); ks=()
for k in 0 1 2 3 4; do
    ev press 0 38 "${box_y[$k]}"; f=$((f + 2)); ev release 0 38 "${box_y[$k]}"; f=$((f + 18))
    for i in 0 1 2 3 4 5 6 7 8 9; do
        n=$((k * 10 + i)); x=$((430 + (n % 10) * 64)); y=$((80 + (n / 10) * 125))
        ev press 0 $x $y; f=$((f + 2)); ev release 0 $x $y; f=$((f + 10))
        xs+=($x); ys+=($y); ks+=($k)
    done
    f=$((f + 5))
done
ev press 0 260 50; f=$((f + 2)); ev release 0 260 50; f=$((f + 15)) # start
ev press 0 38 512; f=$((f + 2)); ev release 0 38 512; f=$((f + 15)) # the heavy body
for n in $(seq 0 49); do
    for _ in $(seq 1 "${feeds[${ks[$n]}]}"); do
        ev press 0 "${xs[$n]}" "${ys[$n]}"; f=$((f + 1)); ev release 0 "${xs[$n]}" "${ys[$n]}"; f=$((f + 12))
    done
done
fed=$f
more=600

timed_run() { # frames -> seconds of wall time
    local frames=$1 dir="$scratch/run$1" start end
    mkdir -p "$dir"
    start=$(date +%s.%N)
    on_display "$program" --seed 7 --frames "$frames" --data-dir "$dir" --input "$script" \
        --dump "$dir/state.json" >"$dir/log.txt" 2>&1 || { cat "$dir/log.txt"; fail "the window run failed"; }
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
timed_run $fed >"$scratch/t1" &
timed_run $((fed + more)) >"$scratch/t2" &
wait
t1=$(cat "$scratch/t1")
t2=$(cat "$scratch/t2")
dump="$scratch/run$((fed + more))/state.json"
stars_in() {
    local n=0
    for kind in planet01_O RedGiant RedDwarf WhiteDwarf BlackHole; do n=$((n + $("$dump_probe" "$1" count $kind))); done
    echo $n
}
echo "fed by frame $fed: $t1 s; $more frames more: $t2 s"
echo "at the end: $("$dump_probe" "$dump" count Asteroid_CO) asteroids," \
    "$("$dump_probe" "$dump" count Object04_CO) heavy bodies," \
    "$(stars_in "$scratch/run$fed/state.json") stars left at frame $fed"
echo "frames per second over the last $more frames: $(echo "scale=1; $more / ($t2 - $t1)" | bc)"
echo "frames per second over the whole first run: $(echo "scale=1; $fed / $t1" | bc)"
