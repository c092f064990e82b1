#!/usr/bin/env bash
# A fresh save folder starts at level 0 with the first-start army and economy, and the start-up raises come in
# the order of the level cycle.
source "$(dirname "$0")/lib.bash"

run_script fresh --trace "$WORK/trace.jsonl" <<'SCRIPT'
expect level == 0
expect template == 0
expect coins == 0
expect trampolineAmount == 3
expect trampolineLevel == 1
expect archerLevel == 1
expect ranks.0 == 2
expect ranks.1 == 0
expect ranks.13 == 0
expect turn == "None"
expect audio.music == "Merge"
expect pools.Player.active == 2
expect pools.Player.waiting == 3
expect pools.Trampoline.active == 3
dump
SCRIPT
expect_status 0 "fresh start" fresh

dump=$(cat "$WORK/fresh.out")
for key in frame time level template coins trampolineAmount trampolineLevel archerLevel ranks trampolines enemies \
           platform ui camera turn pools audio haptics settings store analytics; do
    grep -q "\"$key\":" <<<"$dump" || fail "the dump has no \"$key\""
done
grep -q '"ranks":\[2,0,0,0,0,0,0,0,0,0,0,0,0,0\]' <<<"$dump" || fail "ranks of a fresh save: $dump"

# The level cycle's start: the save manager's OnSetCoins when enabled, then the first load with the setup
# music and the load's own coin refresh. (Filling the pools switches each new archer on once, and its rank
# component announces itself; those raises come first and are left out here.)
events=$(sed -E 's/.*"event":"([A-Za-z]+)".*/\1/' "$WORK/trace.jsonl" | grep -v -E '^On(Players|Enemy)RankChange$' | tr '\n' ' ')
case "$events" in
    "OnSetCoins OnNewLevelLoad OnDefaultMusicChange "*"OnSetCoins "*) ;;
    *) fail "start-up raises out of order: $events" ;;
esac
grep -q '"event":"OnDefaultMusicChange","payload":"Merge"' "$WORK/trace.jsonl" || fail "no setup music on load"
echo "fresh start ok"
