#!/usr/bin/env bash
# The setup camera frames the whole field on every screen shape: for 1 to 15 trampolines, loaded from the save or
# bought one by one, every trampoline's centre is on the screen and outside every shown button and the top bar,
# so each archer can be pressed and dragged. Read from the state dump's trampolines[].screen and ui.rects.
source "$(dirname "$0")/lib.bash"

SIZES="540x960 720x1280 1080x2400 1280x720"

# check_dump FILE W H COUNT WHAT: the last dump in FILE places COUNT trampolines inside the W × H screen, each
# outside every rectangle of ui.rects; the start button and the shop are among them.
check_dump() {
    local line slots rects
    line=$(grep '^{' "$1" | tail -n 1)
    [ -n "$line" ] || fail "$5: no dump"
    slots=$(sed -E 's/.*"trampolines":\[(.*)\],"enemies":.*/\1/' <<<"$line" | grep -oE '"screen":(\[[^]]*\]|null)' |
        sed -E 's/"screen"://; s/[][]//g; s/,/ /')
    rects=$(grep -oE '"rects":\{[^}]*\}' <<<"$line" | grep -oE '"[A-Za-z]+":\[[^]]*\]' |
        sed -E 's/"([A-Za-z]+)":\[(.*)\]/\1 \2/; s/,/ /g')
    for name in StartButton BuyArcherButton BuyTrampolineButton LevelBadge CoinBar; do
        grep -q "^$name " <<<"$rects" || fail "$5: ui.rects has no $name: $line"
    done
    { sed 's/^/R /' <<<"$rects"; sed 's/^/S /' <<<"$slots"; } >"$WORK/check.in"
    awk -v W="$2" -v H="$3" -v count="$4" -v what="$5" '
        $1 == "R" { name[++r] = $2; x[r] = $3; y[r] = $4; w[r] = $5; h[r] = $6; next }
        $1 == "S" {
            ++s
            if ($2 == "null" || NF < 3) { printf "%s: slot %d has no screen position\n", what, s - 1; bad = 1; next }
            if ($2 < 0 || $2 >= W || $3 < 0 || $3 >= H) {
                printf "%s: slot %d at (%s, %s) is off the %dx%d screen\n", what, s - 1, $2, $3, W, H; bad = 1
            }
            for (i = 1; i <= r; ++i)
                if ($2 >= x[i] && $2 <= x[i] + w[i] && $3 >= y[i] && $3 <= y[i] + h[i]) {
                    printf "%s: slot %d at (%s, %s) is under %s\n", what, s - 1, $2, $3, name[i]; bad = 1
                }
        }
        END {
            if (s != count) { printf "%s: %d trampolines in the dump, expected %d\n", what, s, count; bad = 1 }
            exit bad
        }' "$WORK/check.in" >&2 || fail "$5"
}

for size in $SIZES; do
    W=${size%x*}
    H=${size#*x}
    # Loaded with each count, every trampoline holding an archer (the strongest fill the last slots).
    for n in $(seq 1 15); do
        run_script "load-$n-$size" --size "$size" --store TrampolineAmount="$n" --store PlayerRank0=1 \
            --store PlayerRank13=$((n - 1)) --store Tutorial=1 <<<"dump"
        expect_status 0 "$n trampolines at $size" "load-$n-$size"
        check_dump "$WORK/load-$n-$size.out" "$W" "$H" "$n" "$n trampolines loaded at $size"
    done

    # Bought one by one from a single trampoline.
    script=""
    for n in $(seq 2 15); do script+=$'tap BuyTrampolineButton\ndump\n'; done
    run_script "buy-$size" --size "$size" --store TrampolineAmount=1 --store Coin=100000 --store Tutorial=1 <<<"$script"
    expect_status 0 "buying trampolines at $size" "buy-$size"
    n=1
    while IFS= read -r line; do
        n=$((n + 1))
        printf '%s\n' "$line" >"$WORK/buy-one.out"
        check_dump "$WORK/buy-one.out" "$W" "$H" "$n" "$n trampolines bought at $size"
    done < <(grep '^{' "$WORK/buy-$size.out")
    [ "$n" -eq 15 ] || fail "buying at $size: $((n - 1)) dumps, expected 14"
done

# Both ends of a full field can be dragged at the smallest screen: the front row and the last row, where the
# strongest archers stand.
run_script reach --size 540x960 --store TrampolineAmount=15 --store PlayerRank0=13 --store PlayerRank1=2 \
    --store Tutorial=1 <<'SCRIPT'
drag 14 13
wait 0.5
expect trampolines.13.archer.rank == 2
expect trampolines.14.archer == null
drag 0 1
wait 0.5
expect trampolines.0.archer == null
expect trampolines.1.archer.rank == 1
expect ranks.0 == 11
expect ranks.1 == 1
expect ranks.2 == 1
SCRIPT
expect_status 0 "dragging on a full field" reach

# In battle the shop has gone from ui.rects, the army counters are there, and every enemy has its place on the
# screen: on the first level that fields four enemies or more (levels.json holds one level a line).
four=$(awk '/"name"/ { if (gsub(/"rank"/, "&") >= 4) { print n; exit } n++ }' "$SRC/data/levels.json")
[ -n "$four" ] || fail "no level of the shipped data fields four enemies"
run_script battle --size 540x960 --store CurrentLevel="$four" --store Tutorial=1 <<'SCRIPT'
tap StartButton
wait 8.5
expect ui.rects.ArmyCounters.2 > 0
expect ui.rects.LevelBadge.3 > 0
expect enemies.3.screen.0 > 0
dump
SCRIPT
expect_status 0 "a battle's screen positions" battle
rects=$(grep -oE '"rects":\{[^}]*\}' "$WORK/battle.out")
grep -q 'BuyArcherButton\|StartButton' <<<"$rects" && fail "hidden buttons listed in battle: $rects"
grep -q '"screen":null' "$WORK/battle.out" &&
    fail "a trampoline or enemy without a screen position: $(cat "$WORK/battle.out")"
true
