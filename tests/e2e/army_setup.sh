#!/usr/bin/env bash
# The setup phase through the real binary: the first level's field and screens, merging by drag, the shop and the
# sound switch.
source "$(dirname "$0")/lib.bash"

run_script fresh <<'SCRIPT'
expect trampolines.0.archer.rank == 0
expect trampolines.1.archer.rank == 0
expect trampolines.2.archer == null
expect platform == 0
expect camera == "Merge"
expect ui.text.LevelNumber == "Level 1"
expect ui.text.ArcherCostText == "Buy 10"
expect ui.text.TrampolineCostText == "Buy 50"
expect ui.text.CoinTextMesh == "0"
expect ui.alpha.BuyArcherButton == 0.5
expect ui.alpha.BuyTrampolineButton == 0.5
expect ui.shown.StartButton == false
expect ui.shown.mergeImage == true
expect ui.shown.PreGame == true
expect enemies.0.rank == 0
SCRIPT
expect_status 0 "a fresh first level" fresh

# Two rank-1 archers merge into one rank-2 archer on the target trampoline.
run_script merge <<'SCRIPT'
dump
drag 1 0
wait 0.5
expect ranks.0 == 0
expect ranks.1 == 1
expect trampolines.0.archer.rank == 1
expect trampolines.1.archer == null
expect ui.shown.StartButton == true
expect ui.shown.mergeImage == false
expect pools.Player.active == 1
dump
SCRIPT
expect_status 0 "a merge by drag" merge
tail -n 1 "$WORK/merge.out" | grep -q '"effects":\[2\]' || fail "no merge sound requested: $(tail -n 1 "$WORK/merge.out")"

# Different ranks: the dragged archer flies back; the table is unchanged.
run_script flyback --store PlayerRank0=1 --store PlayerRank1=1 <<'SCRIPT'
drag 0 1
wait 1.2
expect ranks.0 == 1
expect ranks.1 == 1
expect trampolines.0.archer.rank == 0
expect trampolines.1.archer.rank == 1
SCRIPT
expect_status 0 "a drag onto another rank" flyback

# The shop: an archer for 10 coins on the first free trampoline, then the price rises; a full field or too few
# coins change nothing.
run_script shop --store Coin=100 <<'SCRIPT'
tap BuyArcherButton
expect coins == 90
expect trampolines.2.archer.rank == 0
expect ranks.0 == 3
expect ui.text.ArcherCostText == "Buy 20"
expect ui.text.CoinTextMesh == "90"
expect haptics.pulses == 1
tap BuyArcherButton
expect coins == 90
expect ranks.0 == 3
tap BuyTrampolineButton
expect coins == 40
expect trampolineAmount == 4
expect trampolines.3.archer == null
expect ui.text.TrampolineCostText == "Buy 70"
tap BuyTrampolineButton
expect coins == 40
expect trampolineAmount == 4
SCRIPT
expect_status 0 "buying" shop

run_script full --store Coin=5000 --store TrampolineAmount=15 <<'SCRIPT'
expect platform == 4
tap BuyTrampolineButton
expect coins == 5000
expect trampolineAmount == 15
SCRIPT
expect_status 0 "a full field of trampolines" full

# The sound switch mutes everything, is stored at once, and a restart restores it.
run_script sound <<'SCRIPT'
tap SettingsButton
tap SoundSwitch
expect store.soundOptions == 0
expect audio.volume == 0
expect settings.sound == false
restart
expect audio.volume == 0
expect settings.sound == false
SCRIPT
expect_status 0 "the sound switch" sound

# A hidden button cannot be tapped.
run_script hidden <<<'tap ContinueButton'
expect_status 1 "tapping a hidden button" hidden
grep -q "hidden" "$WORK/hidden.err" || fail "$(cat "$WORK/hidden.err")"
echo "army setup ok"
