#!/usr/bin/env bash
# A level end reaches disk whole: the level counter, the reward and the army bought before the battle survive the app
# being killed right after the end screen. The built-in player leaves the way a person does, so its runs keep their
# coins and army too.
source "$(dirname "$0")/lib.bash"

# The first level without enemies: the battle is won the moment it starts.
cp -r "$SRC/data" "$WORK/data"
sed -i '/"Training Ground"/s/{"rank": "Rank1", "spawn": 0}//' "$WORK/data/levels.json"
grep '"Training Ground"' "$WORK/data/levels.json" | grep -q '"rank"' && fail "could not take the first level's enemy out"

for ending in "" "restart"; do
    # An archer bought for 10 coins, then a won level paying 20 x 2 + 10; then killed (restart), or not at all.
    run_script "win$ending" --data "$WORK/data" --store Tutorial=1 --store Coin=20 <<SCRIPT
tap BuyArcherButton
expect coins == 10
tap StartButton
frames 10
expect ui.shown.WinPanel == true
expect coins == 60
$ending
expect level == 1
expect coins == 60
expect archerLevel == 2
expect ranks.0 == 3
SCRIPT
    expect_status 0 "a won level${ending:+, then killed}" "win$ending"
done

# Two levels of the built-in player, then a second run: it finds the coins the player ended with.
set +e
"$BIN" --headless --save-dir "$WORK/save-auto" --autoplay 2 >"$WORK/auto.out" 2>"$WORK/auto.err"
STATUS=$?
set -e
expect_status 0 "two levels of autoplay" auto
coins=$(sed -n -E 's/^level [0-9]+ template [0-9]+ (won|lost) in .* coins ([0-9]+)$/\2/p' "$WORK/auto.out" | tail -n 1)
level=$(grep -c '^level .* won in' "$WORK/auto.out" || true)
[ -n "$coins" ] && [ "$coins" -gt 0 ] || fail "no coins line: $(cat "$WORK/auto.out")"
set +e
"$BIN" --headless --save-dir "$WORK/save-auto" --script - >"$WORK/auto-back.out" 2>"$WORK/auto-back.err" <<SCRIPT
expect coins == $coins
expect level == $level
expect store.Coin == $coins
SCRIPT
STATUS=$?
set -e
expect_status 0 "the run after autoplay" auto-back
echo "level end save ok"
