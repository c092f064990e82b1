#!/usr/bin/env bash
# The save store: a pause saves, a restart without a pause loses unsaved values, a damaged file is set aside.
source "$(dirname "$0")/lib.bash"

# Written with --store, kept across a restart because the store committed it.
run_script stored --store Coin=120 <<'SCRIPT'
pause
restart
expect coins == 120
SCRIPT
expect_status 0 "stored coins survive a restart" stored

# Values written by the game reach disk when the app goes to the background; a restart finds them.
run_script paused --store Coin=75 --store TrampolineAmount=5 <<'SCRIPT'
pause
resume
restart
expect coins == 75
expect trampolineAmount == 5
expect store.PlayerRank0 == 2
expect store.HealthRank13 == 80
expect store.ArrowDamage13 == 75
SCRIPT
expect_status 0 "a pause writes every save key" paused

# No notification at all before the kill: the save manager's keys were never written.
run_script killed <<'SCRIPT'
restart
dump
SCRIPT
expect_status 0 "a killed run" killed
grep -q '"store":{}' "$WORK/killed.out" || fail "a killed run wrote save keys: $(cat "$WORK/killed.out")"

# A garbage save file is moved aside and the game starts from the defaults.
mkdir -p "$WORK/save-garbage"
printf 'this is not a save file\n' >"$WORK/save-garbage/save.db"
run_script garbage <<'SCRIPT'
expect coins == 0
expect ranks.0 == 2
pause
SCRIPT
expect_status 0 "a damaged save" garbage
[ -f "$WORK/save-garbage/save.db.corrupt" ] || fail "the damaged save was not set aside"
grep -q "this is not a save file" "$WORK/save-garbage/save.db.corrupt" || fail "the set-aside copy lost its bytes"
grep -q "corrupt" "$WORK/garbage.err" || fail "no warning about the damaged save: $(cat "$WORK/garbage.err")"
echo "save data ok"
