#!/usr/bin/env bash
# One volley per turn: every contact of the enemy's volley brings its own camera-ready moment into the player's turn,
# and a pull-back released between the first of them and a later one must not be re-armed. Two rank-7 archers
# (sturdy enough to outlive two answers) against level 4's enemies; after the first answer the player pulls back
# three times in quick succession, each pull short of the enemy.
source "$(dirname "$0")/lib.bash"

run_script volleys --store Tutorial=1 --store CurrentLevel=3 --store PlayerRank0=0 --store PlayerRank6=2 --trace "$WORK/trace.jsonl" <<'SCRIPT'
tap StartButton
wait 8.5
swipe 207 207
frames 515
swipe 207 207
frames 5
dump
swipe 207 207
frames 5
dump
swipe 207 207
frames 5
dump
wait 12
swipe 207 207
frames 2
SCRIPT
expect_status 0 "a battle with quick pull-backs" volleys

trace="$WORK/trace.jsonl"
count() { grep -c "\"event\":\"$1\"" "$trace" || true; }
frames_of() { grep "\"event\":\"$1\"" "$trace" | sed -E 's/.*"frame":([0-9]+).*/\1/' | tr '\n' ' '; }
[ "$(count OnEnemysTakeShoot)" -ge 1 ] || fail "the enemy never answered"
answer=$(frames_of OnEnemysTakeShoot | cut -d' ' -f1)
# Player volleys between the enemy's first answer and its second: exactly one.
second=$(frames_of OnEnemysTakeShoot | cut -d' ' -f2)
[ -n "$second" ] || fail "the enemy did not answer the second volley: the turn never passed; shots at $(frames_of OnPlayersTakeShoot)"
shots=0
for f in $(frames_of OnPlayersTakeShoot); do
    [ "$f" -gt "$answer" ] && [ "$f" -lt "$second" ] && shots=$((shots + 1))
done
[ "$shots" -eq 1 ] || fail "$shots player volleys in one turn (shots at $(frames_of OnPlayersTakeShoot), enemy at $answer and $second)"
# The aim after the enemy's second answer opens the next volley: the turn keeps flowing.
last=$(frames_of OnPlayersTakeShoot | awk '{print $NF}')
[ "$last" -gt "$second" ] || fail "no player volley after the enemy's second answer (shots at $(frames_of OnPlayersTakeShoot))"

# Across the whole battle the volleys alternate strictly, the enemy's as much as the player's.
order=$(grep -oE '"event":"On(Players|Enemys)TakeShoot"' "$trace" | sed -E 's/.*On(Players|Enemys).*/\1/' | tr '\n' ' ')
case " $order" in
    *" Players Players "* | *" Enemys Enemys "*) fail "a side shot twice in a row: $order" ;;
esac

# The quick pull-backs take no arrows: the count of arrows out stays as the first of them left it.
active=$(grep -o '"Arrow":{"active":[0-9]*' "$WORK/volleys.out" | sed 's/.*://' | sort -u | wc -l)
[ "$active" -eq 1 ] || fail "arrows taken by pull-backs that must not shoot: $(grep -o '"Arrow":{"active":[0-9]*' "$WORK/volleys.out" | tr '\n' ' ')"
echo "one volley per turn ok"
