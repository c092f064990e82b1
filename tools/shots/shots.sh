#!/usr/bin/env bash
# The screenshot set: the moments a person judges the game by, at the screen sizes it must look right at, written
# as OUT/SIZE/NAME.png with an index (OUT/index.html, and OUT/contact-sheet.png where ImageMagick's montage is
# installed). Every shot is a scenario script run by the game itself on SDL's offscreen driver.
#
#   tools/shots/shots.sh BUILD_DIR OUT [--sizes "540x960 720x1280"] [--only "first-start settings"]
#
# Shots that need a hit (the hit, the win panel) first find, on the headless game at the same size, a pull that
# hits and the frame the hit lands on, so the set keeps working when the aiming or the tuning change.
set -euo pipefail

usage() {
    echo "usage: tools/shots/shots.sh BUILD_DIR OUT [--sizes \"WxH ...\"] [--only \"NAME ...\"]" >&2
    exit 2
}
[ $# -ge 2 ] || usage
BUILD=$1
OUT=$2
shift 2
SIZES="540x960 720x1280 1080x2400 1280x720"
ONLY=""
while [ $# -gt 0 ]; do
    case "$1" in
        --sizes) SIZES=${2:?}; shift 2 ;;
        --only) ONLY=${2:?}; shift 2 ;;
        *) usage ;;
    esac
done
BIN="$BUILD/bowbounce"
LOOK="$BUILD/look_preview"
[ -x "$BIN" ] && [ -x "$LOOK" ] || { echo "shots: build $BIN and $LOOK first (./dev build)" >&2; exit 2; }
mkdir -p "$OUT"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Every shot, in the order of the index: NAME|what it shows.
SHOTS=(
    "first-start|a first start: the tutorial's first level and its hand"
    "merge|a merge in flight: two rank-1 archers becoming one rank-2"
    "army-15|a full field: 15 archers of ranks 1 to 6"
    "shop-rich|the shop with coins for everything"
    "shop-poor|the shop without coins"
    "settings|the settings panel"
    "introduction|the camera introduction after Start"
    "aim|aiming, mid-pull: the dotted arc"
    "arrow|the volley in flight"
    "hit|the volley's first hit"
    "night|a night level"
    "spear|a spear level, spears in flight"
    "win|the win panel, coins in flight"
    "lose|the lose panel"
    "ranks|all 14 ranks side by side"
)

wanted() { [ -z "$ONLY" ] || [[ " $ONLY " == *" $1 "* ]]; }

# The camera introduction before the first turn, in seconds of game time (with a margin).
INTRO=8.5
# Archers of the top rank end a first level's battle with their first volley.
STRONG=(--store Tutorial=1 --store PlayerRank0=0 --store PlayerRank13=2)

# headless SIZE STORE_ARGS... < script: the headless game at that size on a fresh save; its status.
headless() {
    local size=$1
    shift
    rm -rf "$TMP/search"
    "$BIN" --headless --size "$size" --save-dir "$TMP/search" "$@" --script - >"$TMP/search.out" 2>&1
}

# pulls SIZE: candidate swipes "DX DY" from half to full power at launch angles of 14° to 40°, in pixels of that
# size (a full swipe is 40 % of the screen's height in any direction:
# PlayersTrajectoryManager::FULL_PULL_SCREEN_HEIGHT_FRACTION).
pulls() {
    local h=${1#*x}
    awk -v h="$h" 'BEGIN {
        for (a = 14; a <= 40; a += 3) for (m = 0.5; m <= 1.0001; m += 0.05) {
            r = a * 3.14159265 / 180; full = 0.4 * h
            printf "%d %d\n", m * full * cos(r), m * full * sin(r)
        } }'
}

# state_value SIZE PATH STORE_ARGS...: a number of the state on a fresh save, whole pixels or points (the game's
# expect names the value when a check fails, so a check that cannot hold reads it).
state_value() {
    local size=$1 path=$2
    shift 2
    echo "expect $path == -99999" | headless "$size" "$@" || true
    sed -n -E "s/.*${path//./\\.} is (-?[0-9]+).*/\1/p" "$TMP/search.out" | head -n 1
}

# full_health SIZE STORE_ARGS...: the first enemy's health before the battle.
full_health() { state_value "$1" enemies.0.maxHealth "${@:2}"; }

# hitting_pull SIZE CHECK STORE_ARGS...: the first candidate pull after whose volley the state check CHECK (an
# expect's PATH OP VALUE) holds 5 s later; empty if none does.
hitting_pull() {
    local size=$1 check=$2
    shift 2
    local dx dy
    while read -r dx dy; do
        if printf 'tap StartButton\nwait %s\nswipe %s %s\nwait 5\nexpect %s\n' \
            "$INTRO" "$dx" "$dy" "$check" | headless "$size" "$@"; then
            echo "$dx $dy"
            return
        fi
    done < <(pulls "$size")
}

# frames_until SIZE CONDITION PREFIX STORE_ARGS...: frames after the script PREFIX until the state expression
# CONDITION (an expect's PATH OP VALUE) first fails; empty if it holds for 10 s. The game's own expect does the
# polling: the script stops at the first failing check and names its line.
frames_until() {
    local size=$1 condition=$2 prefix=$3
    shift 3
    local lines
    lines=$(printf '%s\n' "$prefix" | wc -l)
    { printf '%s\n' "$prefix"; for _ in $(seq 600); do printf 'frames 1\nexpect %s\n' "$condition"; done; } >"$TMP/poll"
    headless "$size" "$@" <"$TMP/poll" && return 0
    local failed
    failed=$(sed -n -E 's/.*line ([0-9]+): expect.*/\1/p' "$TMP/search.out" | head -n 1)
    if [ -n "$failed" ]; then echo $(((failed - lines) / 2)); fi
}

# [CHECK=LINES] shoot SIZE NAME SCRIPT STORE_ARGS...: runs the script in a window of that size on a fresh save and
# writes its last frame as SIZE/NAME.png; then the script lines CHECK (expects) must hold at that frame, so a shot
# that no longer shows what its name says fails instead of passing as a picture of something else.
shoot() {
    local size=$1 name=$2 script=$3
    shift 3
    rm -rf "$TMP/save"
    printf '%s\nscreenshot %s\n%s\n' "$script" "$OUT/$size/$name.png" "${CHECK:-}" |
        "$BIN" --size "$size" --save-dir "$TMP/save" "$@" --script - >"$TMP/shot.out" 2>&1 ||
        { echo "  $name: failed: $(tail -n 3 "$TMP/shot.out")" >&2; FAILED=$((FAILED + 1)); }
}

# game_size SIZE: the game's own screen in a window of that size: a window wider than 3 : 4 (GameArea::kWidestAspect,
# engine/platform/GameArea.h) shows the portrait game
# as a centred column of the window's height, and the pointer, the dump and the headless game use its pixels.
game_size() {
    local w=${1%x*} h=${1#*x}
    [ $((w * 4)) -gt $((h * 3)) ] && w=$((h * 3 / 4))
    echo "${w}x$h"
}

# shots_at SIZE: every wanted shot at that size.
shots_at() {
    local size=$1 game
    game=$(game_size "$size")
    local w=${game%x*} h=${game#*x}
    mkdir -p "$OUT/$size"
    local start="tap StartButton
wait $INTRO"
    local pull="" strong_pull=""
    if wanted aim || wanted arrow || wanted hit || wanted spear; then
        # A volley that hurts the first level's enemy without killing it.
        pull=$(hitting_pull "$game" "enemies.0.health < $(full_health "$game" --store Tutorial=1)" --store Tutorial=1)
        if [ -z "$pull" ]; then
            echo "  no pull hits on the first level at $size: aiming at full power" >&2
            pull="$((w / 6)) $((h / 12))"
        fi
    fi
    local entry name
    for entry in "${SHOTS[@]}"; do
        name=${entry%%|*}
        wanted "$name" || continue
        printf '  %-12s %s\n' "$name" "${entry#*|}"
        case "$name" in
            first-start) shoot "$size" "$name" "wait 1" ;;
            merge)
                # The archer of slot 1 picked up and carried two thirds of the way onto its twin in slot 0 (the
                # dump's screen positions and the pointer share their pixels, origin bottom-left).
                local ax ay bx by
                ax=$(state_value "$game" trampolines.1.screen.0 --store Tutorial=1)
                ay=$(state_value "$game" trampolines.1.screen.1 --store Tutorial=1)
                bx=$(state_value "$game" trampolines.0.screen.0 --store Tutorial=1)
                by=$(state_value "$game" trampolines.0.screen.1 --store Tutorial=1)
                local carry="" i
                for i in 1 2 3 4 5 6; do
                    carry+="move $((ax + (bx - ax) * i / 9)) $((ay + (by - ay) * i / 9))"$'\n'
                done
                shoot "$size" "$name" "wait 1
down $ax $ay
${carry}frames 1" --store Tutorial=1 ;;
            army-15) shoot "$size" "$name" "wait 1" --store Tutorial=1 --store TrampolineAmount=15 \
                --store PlayerRank0=3 --store PlayerRank1=3 --store PlayerRank2=3 --store PlayerRank3=2 \
                --store PlayerRank4=2 --store PlayerRank5=2 ;;
            shop-rich) shoot "$size" "$name" "wait 1" --store Tutorial=1 --store Coin=100000 ;;
            shop-poor) shoot "$size" "$name" "wait 1" --store Tutorial=1 --store Coin=0 ;;
            settings) shoot "$size" "$name" "tap SettingsButton
wait 0.6" --store Tutorial=1 ;;
            introduction) shoot "$size" "$name" "tap StartButton
wait 2" --store Tutorial=1 ;;
            aim)
                # Pressed at the swipe's start, pulled back as far as the hitting pull and still held: the arc and the
                # landing mark show where the volley will come down.
                local x=$((w * 6 / 10)) y=$((h * 4 / 10)) dx=${pull% *} dy=${pull#* }
                local moves="" i
                for i in 1 2 3 4 5 6 7 8; do moves+="move $((x - dx * i / 8)) $((y - dy * i / 8))"$'\n'; done
                shoot "$size" "$name" "$start
down $x $y
${moves}frames 1" --store Tutorial=1 ;;
            arrow) shoot "$size" "$name" "$start
swipe $pull
wait 0.5" --store Tutorial=1 ;;
            hit)
                local frames full
                full=$(full_health "$game" --store Tutorial=1)
                frames=$(frames_until "$game" "enemies.0.health == $full" "$start
swipe $pull" --store Tutorial=1)
                CHECK="expect enemies.0.health < $full" shoot "$size" "$name" "$start
swipe $pull
frames $((${frames:-60} + 4))" --store Tutorial=1 ;;
            night) shoot "$size" "$name" "tap StartButton
wait 3" --store Tutorial=1 --store CurrentLevel=5 ;;
            spear) shoot "$size" "$name" "$start
swipe $pull
wait 0.6" --store Tutorial=1 --store CurrentLevel=6 ;;
            win)
                strong_pull=$(hitting_pull "$game" "ui.shown.WinPanel == true" "${STRONG[@]}")
                local won
                won=$(frames_until "$game" "ui.shown.WinPanel == false" "$start
swipe ${strong_pull:-$pull}" "${STRONG[@]}")
                [ -n "$won" ] || echo "  the top-rank volley did not win at $size: the shot shows what it did" >&2
                # 70 frames in: the coins rise to the counter, which counts up, and Continue has popped in.
                CHECK="expect ui.shown.WinPanel == true" shoot "$size" "$name" "$start
swipe ${strong_pull:-$pull}
frames $((${won:-300} + 70))" "${STRONG[@]}" ;;
            lose) CHECK="expect ui.shown.LosePanel == true" shoot "$size" "$name" "tap StartButton
frames 40" --store Tutorial=1 --store PlayerRank0=0 ;;
            ranks) "$LOOK" "$OUT/$size/$name.png" lineup 1 "$size" >"$TMP/look.out" 2>&1 ||
                { echo "  $name: failed: $(tail -n 3 "$TMP/look.out")" >&2; FAILED=$((FAILED + 1)); } ;;
        esac
    done
}

# index: OUT/index.html, every shot by size, and the contact sheet where montage is installed.
index() {
    local size entry name
    {
        echo '<!doctype html><meta charset="utf-8"><title>Bowbounce screenshots</title>'
        echo '<style>body{font:14px sans-serif;background:#222;color:#eee}figure{display:inline-block;margin:6px;'
        echo 'vertical-align:top}img{height:360px;border:1px solid #555}figcaption{max-width:240px}</style>'
        for size in $SIZES; do
            echo "<h2>$size</h2>"
            for entry in "${SHOTS[@]}"; do
                name=${entry%%|*}
                [ -f "$OUT/$size/$name.png" ] || continue
                echo "<figure><a href=\"$size/$name.png\"><img src=\"$size/$name.png\"></a>"
                echo "<figcaption>$name: ${entry#*|}</figcaption></figure>"
            done
        done
    } >"$OUT/index.html"
    echo "shots: $OUT/index.html"
    command -v montage >/dev/null || return 0
    local files=()
    for size in $SIZES; do
        for entry in "${SHOTS[@]}"; do
            name=${entry%%|*}
            [ -f "$OUT/$size/$name.png" ] && files+=(-label "$size $name" "$OUT/$size/$name.png")
        done
    done
    [ ${#files[@]} -gt 0 ] || return 0
    montage "${files[@]}" -tile "${#SHOTS[@]}x" -geometry 240x240+4+4 -background '#222' \
        -fill '#eee' "$OUT/contact-sheet.png" 2>/dev/null && echo "shots: $OUT/contact-sheet.png"
}

start=$SECONDS
FAILED=0
for size in $SIZES; do
    echo "shots: $size"
    shots_at "$size"
done
index
echo "shots: done in $((SECONDS - start)) s, $FAILED failed"
[ "$FAILED" -eq 0 ]
