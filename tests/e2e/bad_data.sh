#!/usr/bin/env bash
# Data files that would stall a battle or exhaust memory: exit status 2 with one line naming the file, the JSON path
# and the allowed range, before the game starts.
source "$(dirname "$0")/lib.bash"

# case_data NAME FILE PYTHON_CHANGE MESSAGE: the shipped data with one change, run through the real binary.
case_data() {
    local name="$1" file="$2" change="$3" message="$4"
    mkdir -p "$WORK/data-$name"
    cp "$SRC/data/game.json" "$SRC/data/levels.json" "$WORK/data-$name/"
    python3 - "$WORK/data-$name/$file" "$change" <<'PY'
import json, sys
path, change = sys.argv[1], sys.argv[2]
with open(path) as f:
    d = json.load(f)
exec(change)
with open(path, "w") as f:
    json.dump(d, f)
PY
    run_script "$name" --data "$WORK/data-$name" </dev/null
    expect_status 2 "$file: $name" "$name"
    expect_one_line "$WORK/$name.err"
    grep -qF -- "$WORK/data-$name/$file: $message" "$WORK/$name.err" ||
        fail "$name: unexpected message: $(cat "$WORK/$name.err")"
}

# name | file | change | message after "<file>: "
while IFS='|' read -r name file change message; do
    [ -n "$name" ] && case_data "$name" "$file" "$change" "$message"
done <<'CASES'
enemy-wait|game.json|d["tuning"]["enemyFire"]["shootWaitDuration"] = 1e30|tuning.enemyFire.shootWaitDuration: expected a number 0 … 60 (seconds), got 1e+30
camera-wait|game.json|d["tuning"]["turns"]["cameraChangeWaitDuration"] = 1e30|tuning.turns.cameraChangeWaitDuration: expected a number 0 … 60 (seconds), got 1e+30
spawn-in-the-sky|game.json|d["spawnPoints"][0][1] = 1000|spawnPoints[0][1]: expected a number -2 … 10 (metres, world y), got 1000
formation-far-away|game.json|d["tuning"]["placement"]["enemysParent"][2] = 2**31|tuning.placement.enemysParent[2]: expected a number -0.25 … 0.25 (metres off the duel's plane z = 0), got 2147483648
bob-underground|game.json|d["tuning"]["playerBobbing"]["jumpTopPosY"] = -1e9|tuning.playerBobbing.jumpTopPosY: expected a number -1 … 5 (metres), got -1000000000.0
no-collisions|game.json|d["physics"]["collisions"] = []|physics.collisions: expected the pair ["PlayerArrow", "PlayerBow"]
shot-past-float|game.json|d["tuning"]["aim"]["shootPower"] = 3e38|tuning.aim.shootPower: expected a number 1 … 300 (m/s), got 3e+38
level-override|levels.json|d["levels"][4]["tuning"] = {"enemyFire": {"shootWaitDuration": 90}}|levels[4].tuning.enemyFire.shootWaitDuration: expected a number 0 … 60 (seconds), got 90
CASES

# A hundred thousand levels of nesting once needed more memory than the machine had; under a 1 GB address-space
# limit the file is refused at its 33rd level like any other fault. A sanitized build reserves terabytes of address
# space for its shadow memory and cannot start under such a limit: it runs without one.
mkdir -p "$WORK/data-deep"
cp "$SRC/data/game.json" "$WORK/data-deep/"
python3 -c 'import sys; sys.stdout.write("[" * 100000 + "]" * 100000)' >"$WORK/data-deep/levels.json"
limit=1000000
{ (ulimit -v "$limit" && "$BIN" --version) >/dev/null 2>&1; } 2>/dev/null || limit=unlimited
set +e
(ulimit -v "$limit" && "$BIN" --headless --save-dir "$WORK/save-deep" --data "$WORK/data-deep" --script - </dev/null \
    >"$WORK/deep.out" 2>"$WORK/deep.err")
STATUS=$?
set -e
expect_status 2 "a file nested 100,000 deep" deep
expect_one_line "$WORK/deep.err"
grep -qF "levels.json: [0][0][0]" "$WORK/deep.err" || fail "deep: unexpected message: $(cut -c1-300 "$WORK/deep.err")"
grep -qF "expected at most 32 levels of nested objects and arrays, got more" "$WORK/deep.err" ||
    fail "deep: unexpected message: $(cut -c1-300 "$WORK/deep.err")"

# The shipped data passes every range.
run_script shipped <<<'frames 1'
expect_status 0 "the shipped data" shipped
echo "bad data ok"
