# No game frame runs while the window has lost the focus, and the game goes on
# when it comes back. The window is focused for about 2.3 s and unfocused for
# 3 s: had frames run all along there would be about 160 of them.
source "$(dirname "$0")/common.bash" "$1"

if ! command -v xdotool >/dev/null 2>&1 || ! command -v xlogo >/dev/null 2>&1; then
    echo "SKIPPED: needs xdotool and xlogo (scripts/setup installs xdotool and x11-apps)"
    exit 77
fi

cat >"$scratch/focus.sh" <<FOCUS
xlogo -geometry 200x200+1000+500 &
logo=\$!
"$program" --scene 1 --seed 3 --data-dir "$scratch" --dump "$scratch/paused.json" &
game=\$!
sleep 1.5
me=\$(xdotool search --sync --name Whirligo | head -1)
other=\$(xdotool search --sync --name xlogo | head -1)
xdotool windowfocus --sync "\$me"
sleep 0.3
xdotool windowfocus --sync "\$other"
sleep 3
xdotool windowfocus --sync "\$me"
sleep 0.5
kill -TERM \$game
wait \$game
status=\$?
kill \$logo
exit \$status
FOCUS
on_display bash "$scratch/focus.sh" >"$scratch/log.txt" 2>&1 || { cat "$scratch/log.txt"; fail "the window run failed"; }

frames="$(grep -m1 '"frame"' "$scratch/paused.json" | tr -dc '0-9')"
echo "frames run: $frames"
[ "$frames" -ge 10 ] || fail "the game did not run ($frames frames)"
[ "$frames" -lt 120 ] || fail "frames ran while the window had lost the focus ($frames frames)"
echo "PASS"
