#!/usr/bin/env bash
# An arrow in flight on the arrow camera moves in every frame: physics steps 0.02 s while frames are 1/60 s, and
# between steps the arrow is drawn along its last step's move, so no frame shows it standing still (one in six
# would without that) and none shows it jumping twice as far.
source "$(dirname "$0")/lib.bash"

{
    printf 'tap StartButton\nwait 8.5\nswipe 180 180\nframes 6\n'
    for _ in $(seq 1 18); do printf 'frames 1\ndump\n'; done
} | {
    set +e
    "$BIN" --headless --save-dir "$WORK/save" --store Tutorial=1 --script - >"$WORK/motion.out" 2>"$WORK/motion.err"
    echo $? >"$WORK/motion.status"
}
[ "$(cat "$WORK/motion.status")" -eq 0 ] || fail "the scripted volley failed: $(cat "$WORK/motion.err")"

python3 - "$WORK/motion.out" <<'PY' || fail "the arrow does not move evenly in every frame: $(cat "$WORK/motion.out")"
import json, math, sys
dumps = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
assert len(dumps) == 18, f"{len(dumps)} dumps"
frames = [d["frame"] for d in dumps]
assert frames == list(range(frames[0], frames[0] + 18)), f"not consecutive frames: {frames}"
assert all(d["camera"] == "Arrow" for d in dumps), "the arrow camera is not the live one"
flying = [d for d in dumps if d["arrows"] and d["arrows"][0]["flying"]]
assert len(flying) >= 12, f"the first arrow flies in only {len(flying)} of the frames"
moves = [math.dist(a["arrows"][0]["drawn"], b["arrows"][0]["drawn"]) for a, b in zip(flying, flying[1:])]
screen = [math.dist(a["arrows"][0]["screen"], b["arrows"][0]["screen"]) for a, b in zip(flying, flying[1:])]
print("world moves", [round(m, 3) for m in moves], "screen moves", [round(m, 1) for m in screen])
assert min(moves) > 0.5 * max(moves), "a frame where the arrow (nearly) stands still, or jumps"
assert min(screen) > 1.0, "a frame where the arrow stands still on the screen"
PY
echo "arrow motion ok"
