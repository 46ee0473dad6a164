# No game frame runs while the window has lost the focus, and the game goes on
# when it comes back. Each step waits for what the game says it did (its
# --progress lines), so a busy machine makes the test slower, never wrong.
source "$(dirname "$0")/common.bash" "$1"

if ! command -v xdotool >/dev/null 2>&1 || ! command -v xlogo >/dev/null 2>&1; then
    echo "SKIPPED: needs xdotool and xlogo (scripts/setup installs xdotool and x11-apps)"
    exit 77
fi

log="$scratch/progress.txt"
: >"$log"
cat >"$scratch/focus.sh" <<FOCUS
source "$(cd "$(dirname "$0")" && pwd)/waits.bash"
log="$log"
xlogo -geometry 200x200+1000+500 &
logo=\$!
"$program" --progress --scene 1 --seed 3 --data-dir "$scratch" --dump "$scratch/paused.json" >"\$log" &
game=\$!
me=\$(xdotool search --sync --name Whirligo | head -1)
other=\$(xdotool search --sync --name xlogo | head -1)
xdotool windowfocus --sync "\$me"
wait_for_frame "\$log" 10
ran=\$(wc -l <"\$log")
xdotool windowfocus --sync "\$other"
paused=\$(wait_for_line "\$log" '^paused at frame' "\$ran") || exit 1
# Two seconds without the focus: not one frame may run in them (a frame line
# would show at once).
end=\$((SECONDS + 2))
while [ \$SECONDS -lt \$end ]; do
    [ -z "\$(tail -n +"\$((paused + 1))" "\$log" | grep '^frame ')" ] || fail "a frame ran while the window had lost the focus"
    sleep 0.05
done
xdotool windowfocus --sync "\$me"
resumed=\$(wait_for_line "\$log" '^resumed' "\$paused") || exit 1
wait_for_frame "\$log" \$((\$(last_frame "\$log") + 10))
kill -TERM \$game
wait \$game
status=\$?
kill \$logo
echo "paused at line \$paused, resumed at line \$resumed"
exit \$status
FOCUS
on_display bash "$scratch/focus.sh" >"$scratch/log.txt" 2>&1 || { cat "$scratch/log.txt" "$log"; fail "the window run failed"; }
cat "$scratch/log.txt"

# Frame lines between a pause and the next resumption.
between="$(awk '/^paused/ { off = 1 } /^resumed/ { off = 0 } off && /^frame / { n++ } END { print n + 0 }' "$log")"
[ "$between" -eq 0 ] || fail "$between frames ran while the window had lost the focus"
frames="$(grep -m1 '"frame"' "$scratch/paused.json" | tr -dc '0-9')"
echo "frames run: $frames, the last said: $(last_frame "$log")"
[ "$frames" -eq "$(last_frame "$log")" ] || fail "the dump's frame is not the last frame the game said"
echo "PASS"
