#!/usr/bin/env bash
# The shipped levels keep their pace: the built-in player, at its default skill, plays 2 seeds × 60 levels on fresh
# saves. Broad bounds, far from the tuning's own goals, that a data change breaking the pacing would cross: the
# median attempt within 90 s of game time, none past 400 s, no level needing more than 6 attempts.
source "$(dirname "$0")/lib.bash"

BALANCE="$(dirname "$BIN")/balance"
[ -x "$BALANCE" ] || fail "no balance program beside $BIN"
set +e
"$BALANCE" --seeds 2 --levels 60 --jobs 2 --game "$BIN" --data "$SRC/data" --out "$WORK/balance" \
    --max-median 90 --max-length 400 --max-attempts 6 >"$WORK/guard.out" 2>"$WORK/guard.err"
STATUS=$?
set -e
[ "$STATUS" -eq 0 ] || fail "the shipped levels lost their pace: $(grep -v '^balance: [0-9]* of' "$WORK/guard.err")
$(sed -n '/By band/,/^all/p' "$WORK/guard.out")"
