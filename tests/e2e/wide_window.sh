#!/usr/bin/env bash
# A landscape window: the world fills all of it while the game keeps to its portrait column. At 1280 x 720, in
# setup, in battle and on the win panel, the screenshot is the whole window, every rectangle of ui.rects lies in
# the column (counted from its corner, so within 540 x 720), the labels read where those rectangles say once the
# column's offset of 370 pixels is added (so the UI is drawn in the middle, not at the window's left), and a strip
# at the far left and at the far right shows the scenery (several colours, not dark), not bars. The win panel's
# backdrop dims the sides too (the scenery there is darker than in battle), so the column shows no dimmed box.
# Skipped where no offscreen OpenGL 3.3 context opens.
source "$(dirname "$0")/lib.bash"
CHECK="$(dirname "$BIN")/png_check"
CONTRAST="$(dirname "$BIN")/text_contrast"
[ -x "$CHECK" ] && [ -x "$CONTRAST" ] || fail "no png_check or text_contrast next to $BIN"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# A first level without enemies: its battle is won at once, so the win panel can be pictured.
cp -r "$SRC/data" "$WORK/no-enemies"
sed -i '/"Training Ground"/s/{"rank": "Rank1", "spawn": 0}//' "$WORK/no-enemies/levels.json"

# shoot NAME SCRIPT [OPTIONS...]: runs SCRIPT in a 1280x720 window; output in $WORK/NAME.out.
shoot() {
    local name="$1" script="$2"
    shift 2
    set +e
    printf '%b' "$script" | windowed "$BIN" --size 1280x720 --save-dir "$WORK/save-$name" --store Tutorial=1 \
        --script - "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    STATUS=$?
    set -e
    if [ "$STATUS" -ne 0 ] && grep -qE "$NO_WINDOW" "$WORK/$name.err"; then skip "$(cat "$WORK/$name.err")"; fi
    expect_status 0 "$name" "$name"
}

# check_shot NAME LABEL...: the picture $WORK/NAME.png and the last dump of $WORK/NAME.out against the rules above.
check_shot() {
    local name="$1" png="$WORK/$1.png"
    shift
    "$CHECK" "$png" | grep -q ': 1280x720,' ||
        fail "$name: the screenshot is not the 1280x720 window: $("$CHECK" "$png")"
    grep '^{' "$WORK/$name.out" | tail -1 | grep -oE '"rects":\{[^}]*\}' | grep -oE '"[A-Za-z0-9]+":\[[^]]*\]' |
        sed -E 's/"([A-Za-z0-9]+)":\[(.*)\]/\1 \2/; s/,/ /g' >"$WORK/$name.rects"
    [ -s "$WORK/$name.rects" ] || fail "$name: no ui.rects in the dump"
    awk -v what="$name" '$2 < -0.5 || $3 < -0.5 || $2 + $4 > 540.5 || $3 + $5 > 720.5 {
            printf "%s: %s at [%s, %s, %s, %s] leaves the 540x720 column\n", what, $1, $2, $3, $4, $5; bad = 1
        } END { exit bad }' "$WORK/$name.rects" >&2 || fail "$name: ui.rects"
    "$CONTRAST" "$png" "$WORK/$name.out" 3 "$@" >"$WORK/$name.contrast" ||
        fail "$name: the labels do not read where ui.rects puts them in the column: $(cat "$WORK/$name.contrast")"
    local side line
    : >"$WORK/$name.sides"
    for side in "0 100" "1180 1280"; do
        # png_check's own verdict also asks for contrast, which a calm sea strip may lack; its counts are enough.
        line=$("$CHECK" "$png" 4 $side 2>/dev/null || true)
        awk '{ for (i = 1; i < NF; ++i) { if ($(i + 1) == "colours,") c = $i; if ($i == "brightness") b = $(i + 1) } }
             END { print b >>side; exit !(c >= 4 && b > 40) }' side="$WORK/$name.sides" <<<"$line" ||
            fail "$name: the pixel columns $side show no scenery: $line"
    done
    echo "$name ok"
}

shoot setup "dump\nscreenshot $WORK/setup.png\n"
check_shot setup LevelNumber ArcherCostText TrampolineCostText

shoot battle "tap StartButton\nwait 9.5\nscreenshot $WORK/battle.png\ndump\n"
check_shot battle TurnTextMesh PlayerAmountText EnemyAmountText

shoot win "tap StartButton\nframes 10\nwait 1.5\nexpect ui.shown.WinPanel == true\nscreenshot $WORK/win.png\ndump\n" \
    --data "$WORK/no-enemies"
check_shot win WinTitle ContinueCaption
paste "$WORK/battle.sides" "$WORK/win.sides" | awk '$2 > 0.8 * $1 { bad = 1 } END { exit bad }' ||
    fail "the win panel's backdrop leaves the sides undimmed (side brightness in battle and on the panel:" \
        "$(paste -d/ "$WORK/battle.sides" "$WORK/win.sides" | tr '\n' ' '))"
echo "ok"
