#!/usr/bin/env bash
# A scripted battle through the real binary: the camera introduction, "Your Turn", a volley that leaves the arrow
# pool and comes back seven seconds after its first contact, the enemy answering, and a battle frame drawn.
source "$(dirname "$0")/lib.bash"

run_script battle --store Tutorial=1 --trace "$WORK/trace.jsonl" <<'SCRIPT'
tap StartButton
expect camera == "Player"
wait 8.5
expect ui.text.TurnTextMesh == "Your Turn"
expect ui.shown.InGame == true
swipe 180 180
frames 2
expect pools.Arrow.active == 2
wait 20
expect turn != "None"
dump
SCRIPT
expect_status 0 "a scripted battle" battle

trace="$WORK/trace.jsonl"
frame_of() { grep -m1 "\"event\":\"$1\"" "$trace" | sed -E 's/.*"frame":([0-9]+).*/\1/'; }
start=$(frame_of OnNewLevelStart)
ready=$(frame_of OnCameraReady)
[ $((ready - start)) -ge 434 ] && [ $((ready - start)) -le 436 ] || fail "camera introduction took $((ready - start)) frames"
grep -q '"event":"OnTurnPlayerUI"' "$trace" || fail "no OnTurnPlayerUI"
grep -q '"event":"OnPlayersTakeShoot"' "$trace" || fail "the player did not shoot"
grep -q '"event":"OnEnemysTakeShoot"' "$trace" || fail "the enemy did not answer"
grep -q '"event":"OnTurnTypeChange","payload":"Enemy"' "$trace" || fail "the player's volley passed no turn"
echo "battle ok"
