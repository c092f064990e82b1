#!/usr/bin/env bash
# The arrow camera shows the hit: level 1 (two archers, one enemy in the first archer's lane), a pull whose first
# volley kills the enemy with a head shot. Sampled every other frame while the volley flies, the enemy's feet stand
# in the middle third of the screen, both ways, in the frame its health drops to zero, at a tall phone's 540 × 960
# and the taller 1080 × 2400 (the pull scaled with the screen's height, as a thumb's would be).
source "$(dirname "$0")/lib.bash"

# check SIZE "DX DY": one scripted volley, then the frame of the hit read from the dumps.
check() {
    local size="$1" pull="$2" W H script line
    W=${size%x*}
    H=${size#*x}
    script=$'tap StartButton\nwait 8.5\n'"swipe $pull"$'\n'
    for _ in $(seq 1 90); do script+=$'frames 2\ndump\n'; done
    run_script "hit-$size" --size "$size" --store Tutorial=1 <<<"$script"
    expect_status 0 "a level-1 volley at $size" "hit-$size"
    line=$(grep '^{' "$WORK/hit-$size.out" | grep -m1 '"enemies":\[{"rank":0,"health":0,' || true)
    [ -n "$line" ] || fail "the first volley at $size did not kill the enemy: $(grep '^{' "$WORK/hit-$size.out" | tail -n 1)"
    camera=$(grep -oE '"camera":"[A-Za-z]*"' <<<"$line" | sed -E 's/.*:"(.*)"/\1/')
    read -r x y < <(sed -E 's/.*"enemies"://' <<<"$line" | grep -m1 -oE '"screen":\[[-0-9.e]+,[-0-9.e]+\]' |
        sed -E 's/"screen":\[(.*),(.*)\]/\1 \2/')
    [ "$camera" = "Arrow" ] || fail "at $size the hit was filmed by the $camera camera, not the arrow camera"
    awk -v x="$x" -v y="$y" -v W="$W" -v H="$H" 'BEGIN {
        exit !(x >= W / 3 && x <= 2 * W / 3 && y >= H / 3 && y <= 2 * H / 3) }' ||
        fail "at $size the enemy was hit at ($x, $y), outside the middle third of the ${W}x${H} screen"
    echo "$size: hit at ($x, $y)"
}

check 540x960 "180 120"
check 1080x2400 "450 300"
echo "volley camera ok"
