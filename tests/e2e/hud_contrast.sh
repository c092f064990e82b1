#!/usr/bin/env bash
# Every text of the HUD reads: on screenshots of the setup screen (poor and rich), the player's turn by day and by
# night, a hit label, the win panel and the lose panel, each label the state dump lists keeps a contrast of at
# least 4.5 : 1 against the pixels around its letters (tools/text_contrast.cpp says how they are told apart).
# Skipped where no offscreen GL 3.3 context can be made.
source "$(dirname "$0")/lib.bash"
CONTRAST="$(dirname "$BIN")/text_contrast"
MIN=4.5
SIZE=540x960
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# shoot NAME SCRIPT [OPTIONS...]: runs the script (which ends in `screenshot $WORK/NAME.png` and `dump`) in a
# window of its own save folder; the dump goes to $WORK/NAME.json.
shoot() {
    local name="$1" script="$2"
    shift 2
    set +e
    printf '%b' "$script" | windowed "$BIN" --size "$SIZE" --save-dir "$WORK/save-$name" --script - "$@" \
        >"$WORK/$name.json" 2>"$WORK/$name.err"
    STATUS=$?
    set -e
    if [ "$STATUS" -ne 0 ] && grep -q -E "$NO_WINDOW" "$WORK/$name.err"; then
        skip "$(cat "$WORK/$name.err")"
    fi
    expect_status 0 "$name" "$name"
}

# measure NAME LABEL...: every label reaches the minimum on NAME's screenshot.
measure() {
    local name="$1"
    shift
    "$CONTRAST" "$WORK/$name.png" "$WORK/$name.json" "$MIN" "$@" || fail "$name: a text reads below $MIN : 1"
}

TOP_BAR="LevelNumber CoinTextMesh"
BATTLE="$TOP_BAR TurnTextMesh PlayerAmountText EnemyAmountText Versus"

# The first start: the shop too poor for either card (dimmed cards), the start button.
shoot setup "frames 30\nscreenshot $WORK/setup.png\ndump\n"
measure setup $TOP_BAR StartCaption? ArcherCostText TrampolineCostText

# A rich shop: both cards at full strength.
shoot rich "frames 30\nscreenshot $WORK/rich.png\ndump\n" --store Coin=1000 --store Tutorial=1
measure rich $TOP_BAR StartCaption ArcherCostText TrampolineCostText

# The player's turn after the camera introduction, by day and on the first night level.
shoot turn "tap StartButton\nwait 9.5\nscreenshot $WORK/turn.png\ndump\n" --store Tutorial=1
measure turn $BATTLE
shoot night "tap StartButton\nwait 9.5\nscreenshot $WORK/night.png\ndump\n" --store Tutorial=1 --store CurrentLevel=5
measure night $BATTLE

# A hit label: the first pull of a grid that wins level 1 in one volley (searched headless, a tenth of a second a
# try), filmed while its label shows; then the win panel once the enemy has fallen and the coins have landed. The
# grid is laid out for a 540-pixel-wide screen and scaled to the one used; a full pull is two fifths of the
# screen's height, so it spans 0 to about 380 pixels there.
WIDTH=${SIZE%x*}
HIT=""
for dy in 120 80 160 40 200 0 240 280; do
    for dx in 180 160 200 140 240 120 280 100 320 60; do
        pull="$((dx * WIDTH / 540)) $((dy * WIDTH / 540))"
        printf 'tap StartButton\nwait 9.5\nswipe %s\nwait 8\ndump\n' "$pull" |
            "$BIN" --headless --size "$SIZE" --save-dir "$WORK/save-aim" --store Tutorial=1 --script - \
                >"$WORK/aim.json" 2>/dev/null || continue
        rm -rf "$WORK/save-aim"
        if grep -q '"WinPanel":true' "$WORK/aim.json"; then
            HIT="$pull"
            break 2
        fi
    done
done
[ -n "$HIT" ] || fail "no pull of the list wins level 1 in one volley"
printf 'tap StartButton\nwait 9.5\nswipe %s\n' "$HIT" >"$WORK/hit.script"
# The label shows at full strength for 1 s after the hit, then fades: a frame every 0.2 s for the arrow's flight
# and the hit, and the first three frames that list it (within 0.6 s of the hit) are measured.
FRAMES=30
for i in $(seq 1 $FRAMES); do
    printf 'wait 0.2\nscreenshot %s\ndump\n' "$WORK/hit$i.png" >>"$WORK/hit.script"
done
printf 'wait 2.5\nscreenshot %s\ndump\n' "$WORK/win.png" >>"$WORK/hit.script"
set +e
windowed "$BIN" --size "$SIZE" --save-dir "$WORK/save-hit" --store Tutorial=1 --script "$WORK/hit.script" \
    >"$WORK/hit.out" 2>"$WORK/hit.err"
STATUS=$?
set -e
expect_status 0 "hit and win" hit
LABELLED=0
for i in $(seq 1 $FRAMES); do
    sed -n "${i}p" "$WORK/hit.out" >"$WORK/hit$i.json"
    if [ "$LABELLED" -lt 3 ] && grep -q '"HitLabel0"' "$WORK/hit$i.json"; then
        measure "hit$i" HitLabel0 HitLabel1? HitLabel2? HitLabel3?
        LABELLED=$((LABELLED + 1))
    fi
done
[ "$LABELLED" -gt 0 ] || fail "the winning hit (pull $HIT) showed no hit label"
sed -n "$((FRAMES + 1))p" "$WORK/hit.out" >"$WORK/win.json"
grep -q '"WinPanel":true' "$WORK/win.json" || fail "no win panel after the winning volley"
measure win $TOP_BAR WinTitle WinEarnedCoin ContinueCaption

# The lose panel: a battle started without an army is lost at once.
shoot lose "tap StartButton\nwait 2\nscreenshot $WORK/lose.png\ndump\n" --store Tutorial=1 --store PlayerRank0=0
grep -q '"LosePanel":true' "$WORK/lose.json" || fail "no lose panel for a battle without an army"
measure lose $TOP_BAR LoseTitle LoseEarnedCoin LoseContinueCaption
echo "every HUD text reads at $MIN : 1 or better"
