#!/usr/bin/env bash
# Saved values the game cannot trust: a counter outside its range loads clamped into it with one warning naming the
# key, and coins and counters stop at their largest values instead of wrapping around.
source "$(dirname "$0")/lib.bash"

# check_case KEY=VALUE WARNING < script : plays the script over a save holding KEY=VALUE (and, unless the case is
# about the coins, 1000 coins for purchases), with the merge tutorial done. WARNING is the text of the one warning
# due, or empty when the value is good and nothing may be said.
n=0
check_case() {
    local store="$1" warning="$2" extra=(--store Tutorial=1)
    n=$((n + 1))
    [[ "$store" == Coin=* ]] || extra+=(--store Coin=1000)
    run_script "case$n" "${extra[@]}" --store "$store"
    expect_status 0 "--store $store" "case$n"
    if [ -n "$warning" ]; then
        [ "$(grep -c "warning.*$warning" "$WORK/case$n.err")" -eq 1 ] ||
            fail "--store $store: expected one warning naming \"$warning\": $(cat "$WORK/case$n.err")"
    elif grep -q warning "$WORK/case$n.err"; then
        fail "--store $store: a good value was warned about: $(cat "$WORK/case$n.err")"
    fi
}

check_case ArcherLevel=-100 "ArcherLevel = -100" <<'SCRIPT'
expect archerLevel == 1
expect ui.text.ArcherCostText == "Buy 10"
tap BuyArcherButton
expect coins == 990
expect archerLevel == 2
expect ui.text.ArcherCostText == "Buy 20"
SCRIPT
check_case TrampolineLevel=-100 "TrampolineLevel = -100" <<'SCRIPT'
expect trampolineLevel == 1
expect ui.text.TrampolineCostText == "Buy 50"
tap BuyTrampolineButton
expect coins == 950
expect trampolineLevel == 2
SCRIPT
check_case ArcherLevel=2147483647 "ArcherLevel = 2147483647" <<'SCRIPT'
expect archerLevel == 100000000
expect ui.text.ArcherCostText == "Buy 1000000000"
SCRIPT
check_case Coin=-5 "Coin = -5" <<'SCRIPT'
expect coins == 0
expect ui.text.CoinTextMesh == "0"
SCRIPT
check_case CurrentLevel=2147483647 "CurrentLevel = 2147483647" <<'SCRIPT'
expect level == 2147483646
expect ui.text.LevelNumber == "Level 2147483647"
SCRIPT
check_case CurrentLevel=-3 "CurrentLevel = -3" <<'SCRIPT'
expect level == 0
expect ui.text.LevelNumber == "Level 1"
SCRIPT
check_case TrampolineAmount=40 "TrampolineAmount = 40" <<'SCRIPT'
expect trampolineAmount == 15
expect pools.Trampoline.active == 15
SCRIPT
check_case PlayerRank0=-4 "PlayerRank0 = -4" <<'SCRIPT'
expect ranks.0 == 0
SCRIPT
check_case HealthRank0=-1 "HealthRank0 = -1" <<'SCRIPT'
tap BuyArcherButton
expect trampolines.2.archer.maxHealth == 1
SCRIPT
check_case Coin=2147483647 "" <<'SCRIPT'
expect coins == 2147483647
SCRIPT

# The richest balance plus a won level's reward does not wrap around to a debt. The built-in player wins the first
# level (buying what it likes first) and quits the way a person leaves, so a second run finds what it ended with.
set +e
"$BIN" --headless --save-dir "$WORK/save-rich" --store Coin=2147483647 --autoplay 1 >"$WORK/rich.out" 2>"$WORK/rich.err"
STATUS=$?
set -e
expect_status 0 "autoplay from the richest balance" rich
coins=$(sed -n -E 's/^level 0 template 0 won in .* coins ([0-9]+)$/\1/p' "$WORK/rich.out")
[ -n "$coins" ] && [ "$coins" -gt 2000000000 ] || fail "a win from the largest balance: $(cat "$WORK/rich.out")"
"$BIN" --headless --save-dir "$WORK/save-rich" --script - >"$WORK/rich-back.out" 2>"$WORK/rich-back.err" <<SCRIPT ||
expect coins == $coins
expect level == 1
SCRIPT
    fail "after autoplay: $(cat "$WORK/rich-back.err")"
echo "save bounds ok"
