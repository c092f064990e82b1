#!/usr/bin/env bash
# The first run's merge tutorial hides the start button until the first merge. A player who merges and then leaves
# (backgrounds, loses focus, quits) comes back to one rank-2 archer and no coins: nothing left to merge or buy, so
# the battle must be startable, or the game is stuck for good.
source "$(dirname "$0")/lib.bash"

# run_in DIR NAME < script : the headless game on the save folder DIR; output in $WORK/NAME.out and .err.
run_in() {
    set +e
    "$BIN" --headless --save-dir "$1" --script - >"$WORK/$2.out" 2>"$WORK/$2.err"
    STATUS=$?
    set -e
}

for leave in pause focus-lost quit; do
    save="$WORK/save-$leave"
    run_in "$save" "merge-$leave" <<SCRIPT
expect ui.shown.StartButton == false
expect ui.shown.mergeImage == true
drag 0 1
frames 60
expect ranks.0 == 0
expect ranks.1 == 1
expect ui.shown.StartButton == true
$leave
SCRIPT
    expect_status 0 "first run: merge, then $leave" "merge-$leave"

    run_in "$save" "back-$leave" <<'SCRIPT'
expect ranks.1 == 1
expect coins == 0
expect ui.shown.StartButton == true
expect ui.shown.mergeImage == false
expect ui.shown.mergeTextBackground == false
tap StartButton
wait 1
expect ui.shown.InGame == true
SCRIPT
    expect_status 0 "back after a merge and $leave: the battle can start" "back-$leave"
done

# Leaving before the merge keeps the lesson: the two rank-1 archers can still merge, so Start waits for it.
run_in "$WORK/save-early" early <<'SCRIPT'
pause
SCRIPT
expect_status 0 "first run left before any merge" early
run_in "$WORK/save-early" early-back <<'SCRIPT'
expect ranks.0 == 2
expect ui.shown.StartButton == false
expect ui.shown.mergeImage == true
drag 0 1
frames 60
expect ui.shown.StartButton == true
SCRIPT
expect_status 0 "back before the merge: the tutorial still teaches it" early-back
echo "first run ok"
