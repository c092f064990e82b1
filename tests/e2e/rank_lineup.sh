#!/usr/bin/env bash
# The look preview's lineup, which the screenshot set uses for "all 14 ranks side by side": at a phone's size and
# in a landscape window, by day and by night, it stands every rank from the game's own archer template, complains
# of nothing and writes a picture with something in it. Skipped where no offscreen OpenGL 3.3 context opens.
source "$(dirname "$0")/lib.bash"

TOOL="$(dirname "$BIN")/look_preview"
CHECK="$(dirname "$BIN")/png_check"
[ -x "$TOOL" ] || fail "no look_preview next to $BIN"
[ -x "$CHECK" ] || fail "no png_check next to $BIN"

# level 1 is a day level, level 5 a night level of the shipped data
for level in 1 5; do
    for size in 540x960 1280x720; do
        name="lineup-$level-$size"
        set +e
        SDL_VIDEODRIVER=offscreen windowed "$TOOL" "$WORK/$name.png" lineup "$level" "$size" >"$WORK/$name.out" 2>"$WORK/$name.err"
        STATUS=$?
        set -e
        if [ "$STATUS" -eq 77 ]; then skip "$(grep -m1 '^no window' "$WORK/$name.out" || echo 'no offscreen OpenGL 3.3 context')"; fi
        [ "$STATUS" -eq 0 ] || fail "$name: exit status $STATUS: $(cat "$WORK/$name.err")"
        [ ! -s "$WORK/$name.err" ] || fail "$name complained: $(cat "$WORK/$name.err")"
        grep -q "lineup view" "$WORK/$name.out" || fail "$name: $(cat "$WORK/$name.out")"
        "$CHECK" "$WORK/$name.png" >/dev/null || fail "$name.png shows nothing"
    done
done
echo "rank lineup ok"
