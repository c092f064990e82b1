#!/usr/bin/env bash
# The window draws the game: a screenshot of the setup screen on SDL's offscreen driver is neither blank nor
# uniform. Skipped where no offscreen GL 3.3 context can be made.
source "$(dirname "$0")/lib.bash"
CHECK="$(dirname "$BIN")/png_check"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

set +e
windowed "$BIN" --save-dir "$WORK/save" --screenshot "$WORK/setup.png" --frames 60 2>"$WORK/setup.err"
STATUS=$?
set -e
if [ "$STATUS" -ne 0 ] && grep -q -E "$NO_WINDOW" "$WORK/setup.err"; then
    skip "$(cat "$WORK/setup.err")"
fi
expect_status 0 "setup screenshot" setup
"$CHECK" "$WORK/setup.png" || fail "the setup screenshot is blank or uniform"


# A battle frame: the camera introduction over, a volley in the air.
printf 'tap StartButton\nwait 8.5\nswipe 150 150\nwait 0.8\nscreenshot %s\n' "$WORK/battle.png" |
    windowed "$BIN" --save-dir "$WORK/save-battle" --store Tutorial=1 --script - 2>"$WORK/battle.err" ||
    fail "battle screenshot: $(cat "$WORK/battle.err")"
"$CHECK" "$WORK/battle.png" || fail "the battle screenshot is blank or uniform"
echo "battle screenshot ok"
