#!/usr/bin/env bash
# Bad data, bad scripts and bad options: one clear line on stderr and the documented exit status.
source "$(dirname "$0")/lib.bash"

bad_levels() {
    local name="$1" content="$2" pattern="$3"
    mkdir -p "$WORK/data-$name"
    cp "$SRC/data/game.json" "$WORK/data-$name/"
    printf '%s' "$content" >"$WORK/data-$name/levels.json"
    run_script "$name" --data "$WORK/data-$name" </dev/null
    expect_status 2 "levels.json: $name" "$name"
    expect_one_line "$WORK/$name.err"
    grep -q -- "$pattern" "$WORK/$name.err" || fail "$name: unexpected message: $(cat "$WORK/$name.err")"
}

bad_levels bad-json '{"tutorialLevels": 0, "levels": [' 'levels.json: invalid JSON at line 1'
bad_levels wrong-type '{"tutorialLevels": "three", "levels": [{"name": "A", "enemies": []}]}' 'levels.json: tutorialLevels: expected'
bad_levels empty-list '{"tutorialLevels": 0, "levels": []}' 'levels.json: levels: expected at least one level'

run_script unknown-command <<<'jump 3'
expect_status 2 "an unknown script command" unknown-command
grep -q ':1: unknown command "jump"' "$WORK/unknown-command.err" || fail "$(cat "$WORK/unknown-command.err")"

run_script bad-number <<<'wait soon'
expect_status 2 "a bad number" bad-number

run_script failed-expect <<<'expect coins == 5'
expect_status 1 "a failed expectation" failed-expect
grep -q "coins is 0" "$WORK/failed-expect.err" || fail "$(cat "$WORK/failed-expect.err")"

set +e
"$BIN" --headless --store Coin=lots </dev/null >/dev/null 2>"$WORK/store.err"; STATUS=$?
set -e
expect_status 2 "a bad --store" store
expect_one_line "$WORK/store.err"

"$BIN" --help | grep -q -- "--save-dir" || fail "--help lists no options"
"$BIN" --version | grep -q "bowbounce" || fail "--version"
echo "bad input ok"
