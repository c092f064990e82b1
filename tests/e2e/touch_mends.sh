#!/usr/bin/env bash
# Touches on the setup field through the real binary: presses on the screen's buttons stay with the buttons even
# where archers stand underneath, a drag cut short by the background, a lost focus or a quit leaves no archer in
# the air, and a merged archer goes into battle with its new rank's health.
source "$(dirname "$0")/lib.bash"

# Ten trampolines put the third row of archers under the shop cards. Buying must not pick up the archer under the
# button: the new archer takes the free slot 9 and nothing merges.
run_script buy_over_archer --store TrampolineAmount=10 --store PlayerRank0=9 --store Coin=100 --store Tutorial=1 <<'SCRIPT'
tap BuyArcherButton
wait 1.5
expect coins == 90
expect ranks.0 == 10
expect ranks.1 == 0
expect pools.Player.active == 10
expect trampolines.7.archer.rank == 0
expect trampolines.8.archer.rank == 0
expect trampolines.9.archer.rank == 0
SCRIPT
expect_status 0 "buying over a row of archers" buy_over_archer

# With archers of two ranks nothing can merge by accident, but a picked-up archer used to share its slot with the
# bought one, leaving a free trampoline that the shop then refused to fill. Every slot holds one archer.
run_script buy_no_stack --store TrampolineAmount=10 --store PlayerRank0=8 --store PlayerRank1=1 --store Coin=100 \
    --store Tutorial=1 <<'SCRIPT'
tap BuyArcherButton
wait 1.5
expect ranks.0 == 9
expect ranks.1 == 1
expect pools.Player.active == 10
expect trampolines.0.archer != null
expect trampolines.1.archer != null
expect trampolines.2.archer != null
expect trampolines.3.archer != null
expect trampolines.4.archer != null
expect trampolines.5.archer != null
expect trampolines.6.archer != null
expect trampolines.7.archer != null
expect trampolines.8.archer != null
expect trampolines.9.archer != null
SCRIPT
expect_status 0 "buying with two ranks on the field" buy_no_stack

# Slot 0 stands at (540, 660) on a fresh 1080 × 1920 screen (its trampolines.0.screen). Going to the background
# mid-drag puts the archer back at once; the release during the pause and the frames after it change nothing, and
# the next drag works as always.
run_script pause_mid_drag <<'SCRIPT'
down 540 660
frames 3
expect trampolines.0.archer == null
pause
expect trampolines.0.archer.rank == 0
up
frames 120
expect trampolines.0.archer.rank == 0
expect trampolines.1.archer.rank == 0
expect ranks.0 == 2
resume
frames 60
expect trampolines.0.archer.rank == 0
drag 0 1
wait 0.5
expect trampolines.0.archer == null
expect trampolines.1.archer.rank == 1
SCRIPT
expect_status 0 "a pause during a drag" pause_mid_drag

# A lost focus may swallow the release: the archer is back at once, and a pointer still held picks nothing up.
run_script focus_mid_drag <<'SCRIPT'
down 540 660
frames 3
focus-lost
expect trampolines.0.archer.rank == 0
move 700 900
frames 30
expect trampolines.0.archer.rank == 0
up
focus
frames 60
expect trampolines.0.archer.rank == 0
expect ranks.0 == 2
drag 0 1
wait 0.5
expect trampolines.1.archer.rank == 1
SCRIPT
expect_status 0 "a lost focus during a drag" focus_mid_drag

# Quitting mid-drag keeps the army: the next start stands both archers on their trampolines.
run_script quit_mid_drag <<'SCRIPT'
down 540 660
frames 3
quit
SCRIPT
expect_status 0 "a quit during a drag" quit_mid_drag
run_script quit_mid_drag <<'SCRIPT'
expect ranks.0 == 2
expect trampolines.0.archer.rank == 0
expect trampolines.1.archer.rank == 0
SCRIPT
expect_status 0 "the start after a quit during a drag" quit_mid_drag

# A merged archer has its new rank's full health at once, and keeps it into the battle.
run_script merged_health <<'SCRIPT'
expect trampolines.1.archer.maxHealth == 15
drag 0 1
wait 0.5
expect trampolines.1.archer.rank == 1
expect trampolines.1.archer.health == 20
expect trampolines.1.archer.maxHealth == 20
tap StartButton
frames 30
expect trampolines.1.archer.health == 20
expect trampolines.1.archer.maxHealth == 20
SCRIPT
expect_status 0 "a merged archer's health" merged_health
echo "touch mends ok"
