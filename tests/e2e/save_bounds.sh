#!/usr/bin/env bash
# Saved values the game cannot trust: a counter outside its range loads clamped into it with one warning naming the
# key, and coins and counters stop at their largest values instead of wrapping around.
source "$(dirname "$0")/lib.bash"

# KEY=VALUE | script lines (\n-separated) | the warning's text, or nothing when none is due
cases=(
    "ArcherLevel=-100|expect archerLevel == 1\nexpect ui.text.ArcherCostText == \"Buy 10\"\ntap BuyArcherButton\nexpect coins == 990\nexpect archerLevel == 2\nexpect ui.text.ArcherCostText == \"Buy 20\"|ArcherLevel = -100"
    "TrampolineLevel=-100|expect trampolineLevel == 1\nexpect ui.text.TrampolineCostText == \"Buy 50\"\ntap BuyTrampolineButton\nexpect coins == 950\nexpect trampolineLevel == 2|TrampolineLevel = -100"
    "ArcherLevel=2147483647|expect archerLevel == 100000000\nexpect ui.text.ArcherCostText == \"Buy 1000000000\"|ArcherLevel = 2147483647"
    "Coin=-5|expect coins == 0\nexpect ui.text.CoinTextMesh == \"0\"|Coin = -5"
    "CurrentLevel=2147483647|expect level == 2147483646\nexpect ui.text.LevelNumber == \"Level 2147483647\"|CurrentLevel = 2147483647"
    "CurrentLevel=-3|expect level == 0\nexpect ui.text.LevelNumber == \"Level 1\"|CurrentLevel = -3"
    "TrampolineAmount=40|expect trampolineAmount == 15\nexpect pools.Trampoline.active == 15|TrampolineAmount = 40"
    "PlayerRank0=-4|expect ranks.0 == 0|PlayerRank0 = -4"
    "HealthRank0=-1|tap BuyArcherButton\nexpect trampolines.2.archer.maxHealth == 1|HealthRank0 = -1"
    "Coin=2147483647|expect coins == 2147483647|"
)
n=0
for c in "${cases[@]}"; do
    IFS='|' read -r store lines warning <<<"$c"
    n=$((n + 1))
    # Coins for the purchases, unless the case is about the coins; the merge tutorial is done.
    extra=(--store Tutorial=1)
    [[ "$store" == Coin=* ]] || extra+=(--store Coin=1000)
    run_script "case$n" "${extra[@]}" --store "$store" < <(printf '%b\n' "$lines")
    expect_status 0 "--store $store" "case$n"
    if [ -n "$warning" ]; then
        [ "$(grep -c "warning.*$warning" "$WORK/case$n.err")" -eq 1 ] ||
            fail "--store $store: expected one warning naming \"$warning\": $(cat "$WORK/case$n.err")"
    else
        ! grep -q warning "$WORK/case$n.err" || fail "--store $store: a good value was warned about: $(cat "$WORK/case$n.err")"
    fi
done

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
