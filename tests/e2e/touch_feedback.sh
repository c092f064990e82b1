#!/usr/bin/env bash
# Every touch on the shop answers, seen from outside through the state dump: a button held down shows as
# ui.pressed and lets go when the finger leaves or lifts, a sale plays the purchase sound (effect slot 3), a refused
# one the refusal buzz (slot 7) and changes nothing, and a card the field refuses looks dimmed although the balance
# would pay it.
source "$(dirname "$0")/lib.bash"

# rect_centre FILE NAME: the pixel centre "X Y" of ui.rects.NAME in the last dump of FILE.
rect_centre() {
    grep '^{' "$1" | tail -n 1 | grep -oE "\"$2\":\[[^]]*\]" | sed -E 's/.*\[(.*)\]/\1/; s/,/ /g' |
        awk '{ printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }'
}

run_script where --store Tutorial=1 <<<"dump"
expect_status 0 "the first dump" where
read -r AX AY < <(rect_centre "$WORK/where.out" BuyArcherButton)
[ -n "${AX:-}" ] || fail "no BuyArcherButton in ui.rects: $(cat "$WORK/where.out")"

# Held, slid off, slid back and lifted: pressed only while the finger is on the card; the lift over it buys.
run_script press --store Tutorial=1 --store Coin=100 <<SCRIPT
expect ui.pressed == null
down $AX $AY
expect ui.pressed == "BuyArcherButton"
move $AX $((AY + 600))
expect ui.pressed == null
move $AX $AY
expect ui.pressed == "BuyArcherButton"
expect coins == 100
up
expect ui.pressed == null
expect coins == 90
dump
SCRIPT
expect_status 0 "pressing the buy-archer card" press
grep -q '"effects":\[3\]' "$WORK/press.out" || fail "the sale played no purchase sound: $(cat "$WORK/press.out")"

# Too few coins: nothing is sold, the refusal sounds.
run_script refused --store Tutorial=1 --store Coin=5 <<'SCRIPT'
tap BuyArcherButton
expect coins == 5
expect pools.Player.active == 2
expect ui.text.ArcherCostText == "Buy 10"
expect ui.dimmed.BuyArcherButton == true
dump
SCRIPT
expect_status 0 "a refused archer" refused
grep -q '"effects":\[7\]' "$WORK/refused.out" || fail "the refusal played no buzz: $(cat "$WORK/refused.out")"

# Every trampoline taken: the balance pays, so the card keeps its alpha, but it looks dimmed, and a tap is refused.
run_script full --store Tutorial=1 --store Coin=100 --store TrampolineAmount=3 --store PlayerRank0=3 <<'SCRIPT'
frames 2
expect ui.alpha.BuyArcherButton == 1
expect ui.dimmed.BuyArcherButton == true
expect ui.dimmed.BuyTrampolineButton == false
tap BuyArcherButton
expect coins == 100
tap BuyTrampolineButton
frames 2
expect coins == 50
expect ui.dimmed.BuyArcherButton == false
SCRIPT
expect_status 0 "a full field" full
echo "ok"
