#!/bin/bash
# The CPU the idle setup screen costs: opens the game in a window on a fresh save (level 1, the setup screen,
# nothing touched), lets it settle, then reads the process's CPU time over a while and prints it with the game's
# own --stats lines. On a machine without a display it runs itself under a virtual X display (xvfb-run) at
# 720x1280, where the window opens at 540x960.
#
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]        e.g. bench/idle_cpu.sh build 20
set -euo pipefail
BUILD=${1:-build}
SECONDS_MEASURED=${2:-20}
BIN=$BUILD/bowbounce
[ -x "$BIN" ] || { echo "idle_cpu: build $BIN first (./dev build)" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 720x1280x24" "$0" "$BUILD" "$SECONDS_MEASURED"
fi
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$BIN" --stats --save-dir "$save" 2> "$save/stats.txt" &
game=$!
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
echo "idle_cpu: settling for 5 s, then measuring for $SECONDS_MEASURED s" >&2
sleep 5
t0=$(ticks)
sleep "$SECONDS_MEASURED"
t1=$(ticks)
kill "$game"
wait "$game" 2>/dev/null || true
hz=$(getconf CLK_TCK)
echo "idle setup: $(( (t1 - t0) * 100 / hz / SECONDS_MEASURED )) % CPU over $SECONDS_MEASURED s (100 % = one core)"
grep '^fps' "$save/stats.txt" | tail -3
