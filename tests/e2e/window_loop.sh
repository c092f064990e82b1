#!/usr/bin/env bash
# The player's window loop on SDL's offscreen driver (no vsync there): --fps caps the frame rate, --stats prints
# the start-up steps and one line a second, quitting keeps the window's place for the next run, and the pacing
# options are checked on the command line. Skipped where no offscreen OpenGL 3.3 context opens.
source "$(dirname "$0")/lib.bash"

# Bad pacing options stop at once with one line.
for args in "--fps 0" "--fps 1001" "--fps 30 --uncapped"; do
    set +e
    # shellcheck disable=SC2086
    "$BIN" --headless --save-dir "$WORK/bad" $args >"$WORK/bad.out" 2>"$WORK/bad.err"
    STATUS=$?
    set -e
    expect_status 2 "bowbounce $args" bad
    expect_one_line "$WORK/bad.err"
done

# play SECONDS ARGS... : the windowed game for a while, ended as a desktop ends it (SIGTERM becomes a quit).
play() {
    local seconds="$1"
    shift
    # env replaces itself with the game, so $! is the game and the SIGTERM below reaches it.
    env "${GL_ENV[@]}" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BIN" --save-dir "$WORK/save" "$@" \
        2>"$WORK/play.err" &
    local pid=$!
    sleep "$seconds"
    kill -TERM "$pid" 2>/dev/null || true
    set +e
    wait "$pid"
    STATUS=$?
    set -e
}

play 3.5 --stats --fps 20
if grep -q "no OpenGL 3.3\|no display" "$WORK/play.err"; then
    echo "skipped: $(head -1 "$WORK/play.err")"
    exit 0
fi
expect_status 0 "the window loop" play
grep -Eq '^start-up [0-9]+ ms: window [0-9]+, data [0-9]+, sounds [0-9]+, scene [0-9]+, first frame [0-9]+, first draw [0-9]+$' \
    "$WORK/play.err" || fail "no start-up line: $(cat "$WORK/play.err")"
lines=$(grep -cE '^fps [0-9.]+ frame [0-9.]+ ms cpu [0-9]+ %$' "$WORK/play.err" || true)
[ "$lines" -ge 2 ] || fail "expected a stats line a second, got $lines: $(cat "$WORK/play.err")"
# The cap holds however slow the machine is; a busy machine may only fall short of it.
awk '/^fps / && $2 > 22 { bad = 1 } END { exit bad }' "$WORK/play.err" ||
    fail "--fps 20 ran faster: $(grep '^fps' "$WORK/play.err")"

# The window's place and size stay for the next run.
[ -f "$WORK/save/window.txt" ] || fail "quitting left no window.txt"
grep -q '^width 540$' "$WORK/save/window.txt" || fail "window.txt: $(cat "$WORK/save/window.txt")"
printf 'x 0\ny 0\nwidth 600\nheight 1000\nfullscreen 0\n' >"$WORK/save/window.txt"
play 2
expect_status 0 "a run with a kept placement" play
grep -q '^width 600$' "$WORK/save/window.txt" || fail "the kept size was not used: $(cat "$WORK/save/window.txt")"
echo "window loop: ok"
