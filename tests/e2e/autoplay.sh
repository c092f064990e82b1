#!/usr/bin/env bash
# The built-in player plays whole levels through the real binary: every level ends, the counter advances on wins
# only, and the pools stay bounded.
source "$(dirname "$0")/lib.bash"

set +e
"$BIN" --headless --save-dir "$WORK/save" --autoplay 6 >"$WORK/play.out" 2>"$WORK/play.err"
STATUS=$?
set -e
expect_status 0 "six levels of autoplay" play
[ "$(grep -c -E '^level [0-9]+ template [0-9]+ (won|lost) in [0-9.]+ s of game time, coins [0-9]+$' "$WORK/play.out")" -eq 6 ] ||
    fail "expected six level lines: $(cat "$WORK/play.out")"

# The level counter moves on a win only: each line's level is the previous one's, plus one if it was won.
expected=0
while read -r _ level _ _ outcome _; do
    [ "$level" -eq "$expected" ] || fail "level $level played where $expected was due: $(cat "$WORK/play.out")"
    [ "$outcome" = won ] && expected=$((expected + 1))
done < <(grep '^level ' "$WORK/play.out")

# Pools grow only while the army and the volleys grow; nothing is leaked per level.
read -r arrows trampolines players enemies < <(sed -n -E 's/^pools: Arrow ([0-9]+), Trampoline ([0-9]+), Player ([0-9]+), Enemy ([0-9]+) objects$/\1 \2 \3 \4/p' "$WORK/play.out")
[ -n "$arrows" ] || fail "no pool line: $(cat "$WORK/play.out")"
[ "$trampolines" -le 20 ] && [ "$players" -le 20 ] && [ "$enemies" -le 20 ] && [ "$arrows" -le 40 ] ||
    fail "a pool grew past its bound: $(tail -n 1 "$WORK/play.out")"
echo "autoplay ok"
