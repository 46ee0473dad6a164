#!/usr/bin/env bash
# The same seed and input give the same dump in the browser build (its
# simulator under node, the same compiled game as the page) as on the
# desktop: byte for byte, for each case below.
#   web/test/dump_compare.sh DESKTOP_PROGRAM NODE_SCRIPT
set -euo pipefail
desktop="$1"
node_js="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Launches: drags let go at different places, over several seconds.
cat >"$scratch/launches.txt" <<'SCRIPT'
30 press 0 900 250
32 move 0 930 250
34 move 0 960 250
36 move 0 990 250
38 release 0 1000 250
90 press 0 300 500
93 move 0 260 540
96 move 0 220 580
99 release 0 200 600
160 press 0 640 120
163 move 0 700 110
166 release 0 760 100
240 press 0 1100 600
242 move 0 1050 620
244 release 0 1000 640
SCRIPT
# A long game: a launch every 40 frames for 160 seconds, spread over the
# window (a fixed pattern, no randomness).
for i in $(seq 0 119); do
  f=$((30 + 40 * i))
  x=$((100 + (i * 379) % 1080))
  y=$((80 + (i * 211) % 560))
  echo "$f press 0 $x $y"
  echo "$((f + 2)) move 0 $((x + 10)) $((y + 5))"
  echo "$((f + 4)) move 0 $((x + 20)) $((y + 10))"
  echo "$((f + 6)) move 0 $((x + 30)) $((y + 15))"
  echo "$((f + 8)) release 0 $((x + 40)) $((y + 20))"
done >"$scratch/many.txt"
# Taps, a double tap, a pinch and a two-finger pan.
cat >"$scratch/gestures.txt" <<'SCRIPT'
20 press 0 400 300
22 release 0 400 300
40 press 0 800 400
42 release 0 800 400
44 doubletap 800 400
80 press 0 500 360
80 press 1 780 360
84 move 0 540 360
84 move 1 740 360
88 move 0 600 360
88 move 1 680 360
92 release 0 600 360
92 release 1 680 360
120 press 0 500 300
120 press 1 700 300
126 move 0 560 340
126 move 1 760 340
130 release 0 560 340
130 release 1 760 340
150 wheel 640 360 2
170 wheel 200 200 -1.5
200 key 8
SCRIPT
# A large world on the hardest level: many more asteroids and bodies.
cat >"$scratch/heavy.ini" <<'INI'
[config]
easy=0
hard=0
Vhard=1
small=0
medium=0
large=1
INI

# name | settings file (or -) | options
cases=(
  "menu|-|--frames 400 --seed 3"
  "arena launches|-|--scene 1 --seed 11 --frames 1500 --input $scratch/launches.txt"
  "Whirligo launches|-|--scene 2 --seed 5 --frames 2400 --input $scratch/launches.txt"
  "deflector arena|-|--scene 3 --seed 3 --frames 1500 --input $scratch/launches.txt"
  "Starloom gestures|-|--scene 4 --seed 9 --frames 900 --input $scratch/gestures.txt"
  "Whirligo gestures|-|--scene 2 --seed 2 --frames 900 --input $scratch/gestures.txt"
  "heavy Whirligo|$scratch/heavy.ini|--scene 2 --seed 21 --frames 1800 --input $scratch/launches.txt"
  "small display|-|--scene 1 --seed 4 --frames 600 --display 800x400 --input $scratch/gestures.txt"
  "long arena game|$scratch/heavy.ini|--scene 1 --seed 21 --frames 6000 --input $scratch/many.txt"
  # A turning comet: Box2D's rotations, whose sine and cosine the C
  # libraries round apart.
  "long Whirligo game|-|--scene 2 --seed 3 --frames 6500 --input $scratch/many.txt"
  # The game-over anchor's step, a distance the C libraries' hypot rounds apart.
  "Whirligo to its end|-|--scene 2 --seed 1 --frames 3000 --input $scratch/launches.txt"
  "long deflector game|$scratch/heavy.ini|--scene 3 --seed 9 --frames 6500 --input $scratch/many.txt"
  "long Starloom game|-|--scene 4 --seed 5 --frames 6500 --input $scratch/many.txt"
)

passed=0
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name settings options <<<"$entry"
  for side in desktop wasm; do
    mkdir -p "$scratch/$side"
    rm -f "$scratch/$side"/*
    [ "$settings" = "-" ] || cp "$settings" "$scratch/$side/GameSettings.ini"
  done
  # shellcheck disable=SC2086 # the options are words
  "$desktop" --headless $options --data-dir "$scratch/desktop" --dump "$scratch/desktop.json"
  # shellcheck disable=SC2086
  node "$node_js" --headless $options --data-dir "$scratch/wasm" --dump "$scratch/wasm.json"
  instances="$(grep -c '"kind"' "$scratch/desktop.json" || true)"
  if cmp -s "$scratch/desktop.json" "$scratch/wasm.json" &&
     diff -r "$scratch/desktop" "$scratch/wasm" >/dev/null; then
    echo "same: $name ($instances instances)"
    passed=$((passed + 1))
  else
    echo "DIFFERENT: $name"
    diff "$scratch/desktop.json" "$scratch/wasm.json" | head -20 || true
    diff -r "$scratch/desktop" "$scratch/wasm" | head -10 || true
    failed=$((failed + 1))
  fi
done
echo "dumps: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
