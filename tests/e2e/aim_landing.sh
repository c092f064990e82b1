#!/usr/bin/env bash
# The aim shows where it lands: on level 1, mid-pull (the pull whose volley kills the enemy), the landing mark lies on
# the enemy's field near the enemy, on the screen and below every HUD rectangle of the top of the screen, at a tall
# phone's 540 × 960 and the taller 1080 × 2400 (the pull scaled with the screen's height); the release puts it away.
source "$(dirname "$0")/lib.bash"

# check SIZE "FROM_X FROM_Y" "TO_X TO_Y": hold the pull, dump, let go, dump.
check() {
    local size="$1" from="$2" to="$3"
    run_script "aim-$size" --size "$size" --store Tutorial=1 <<EOS
tap StartButton
wait 9.5
down $from
frames 10
move $to
wait 0.3
dump
up
frames 2
dump
EOS
    expect_status 0 "aiming on level 1 at $size" "aim-$size"
    python3 - "$size" "$WORK/aim-$size.out" <<'PY' || fail "the landing mark at $size: $(grep '^{' "$WORK/aim-$size.out" | head -n 1)"
import json, sys
size, path = sys.argv[1], sys.argv[2]
W, H = (float(v) for v in size.split("x"))
held, released = [json.loads(line) for line in open(path) if line.startswith("{")]
landing = held["aim"]["landing"]
if landing is None:
    sys.exit("no landing mark while the pull is held")
x, y = landing["screen"]
enemy = held["enemies"][0]
if not (0 <= x <= W and 0 <= y <= H):
    sys.exit(f"the landing mark is off the screen at ({x:.0f}, {y:.0f})")
# The pull kills the enemy: its arc comes down on the enemy's field, a few metres around the enemy at most.
if abs(landing["world"][0] - 15.0) > 4.0 or abs(landing["world"][1]) > 0.1:
    sys.exit(f"the landing mark lies at {landing['world']}, not on the ground by the enemy")
# Every HUD rectangle of the screen's upper half stays above the mark.
for name, (rx, ry, rw, rh) in held["ui"]["rects"].items():
    if ry > H / 2 and y >= ry:
        sys.exit(f"the landing mark at ({x:.0f}, {y:.0f}) is not below {name} {[rx, ry, rw, rh]}")
if released["aim"]["landing"] is not None:
    sys.exit("the landing mark still shows after the release")
print(f"{size}: landing mark at ({x:.0f}, {y:.0f}), enemy at {enemy['screen']}")
PY
}

check 540x960 "324 384" "144 264"
check 1080x2400 "648 960" "198 660"
echo "aim landing ok"
