#!/usr/bin/env bash
# The portrait layout on every window shape: a landscape 1280 x 720 screen plays in a centred portrait column
# (540 x 720), so every shown button and pill of ui.rects lies inside that column, the shop cards are as wide in
# pixels as on a 540 x 960 phone (never 40 % of the landscape each) and the end panel's button stands in the
# column's middle.
# Headless runs take the column a window of that size shows; a window on the offscreen driver is checked too.
source "$(dirname "$0")/lib.bash"

# A first level without enemies: its battle is won at once, so the win panel can be measured.
cp -r "$SRC/data" "$WORK/data"
sed -i '/"Training Ground"/s/{"rank": "Rank1", "spawn": 0}//' "$WORK/data/levels.json"

SCRIPT_TEXT=$'dump\ntap StartButton\nframes 10\nwait 1.5\nexpect ui.shown.WinPanel == true\ndump\n'

# rects FILE N: "name x y w h" for every entry of ui.rects in the N-th dump of FILE.
rects() {
    grep '^{' "$1" | sed -n "$2p" | grep -oE '"rects":\{[^}]*\}' | grep -oE '"[A-Za-z]+":\[[^]]*\]' |
        sed -E 's/"([A-Za-z]+)":\[(.*)\]/\1 \2/; s/,/ /g'
}

# width_of FILE N NAME: the width of ui.rects.NAME in the N-th dump.
width_of() { rects "$1" "$2" | awk -v n="$3" '$1 == n { print $4 }'; }

# check_inside FILE N W H WHAT: every rectangle of the N-th dump lies inside the W x H game area.
check_inside() {
    local found
    found=$(rects "$1" "$2")
    [ -n "$found" ] || fail "$5: no ui.rects in dump $2"
    awk -v W="$3" -v H="$4" -v what="$5" '
        $2 < -0.5 || $3 < -0.5 || $2 + $4 > W + 0.5 || $3 + $5 > H + 0.5 {
            printf "%s: %s at [%s, %s, %s, %s] leaves the %dx%d game area\n", what, $1, $2, $3, $4, $5, W, H; bad = 1
        }
        END { exit bad }' <<<"$found" >&2 || fail "$5"
}

# same_width A B WHAT: two pixel widths within 5 % of each other.
same_width() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > 0 && b > 0 && a / b > 0.95 && a / b < 1.05) }' ||
        fail "$3: $1 px wide, $2 px on a 540x960 phone"
}

# check_layout NAME WHAT: the dumps of run NAME (setup, then the win panel) against the phone's.
check_layout() {
    check_inside "$WORK/$1.out" 1 540 720 "$2, setup"
    check_inside "$WORK/$1.out" 2 540 720 "$2, win panel"
    for card in BuyArcherButton BuyTrampolineButton; do
        same_width "$(width_of "$WORK/$1.out" 1 "$card")" "$(width_of "$WORK/phone.out" 1 "$card")" "$2: $card"
    done
    # The end panel's button sits in the middle of the column, as on the phone.
    rects "$WORK/$1.out" 2 | awk -v what="$2" '$1 == "ContinueButton" {
        found = 1; centre = $2 + $4 / 2
        if (centre < 265 || centre > 275) {
            printf "%s: the continue button is centred at x %s, not 270\n", what, centre; exit 1
        }
    } END { if (!found) { printf "%s: no ContinueButton in ui.rects\n", what; exit 1 } }' >&2 || fail "$2: win panel"
}

run_script phone --data "$WORK/data" --store Tutorial=1 --size 540x960 <<<"$SCRIPT_TEXT"
expect_status 0 "the phone's layout" phone
check_inside "$WORK/phone.out" 1 540 960 "540x960, setup"

run_script landscape --data "$WORK/data" --store Tutorial=1 --size 1280x720 <<<"$SCRIPT_TEXT"
expect_status 0 "the landscape layout" landscape
check_layout landscape "1280x720 headless"

# The same in a window, when this machine can open one.
set +e
SDL_VIDEODRIVER=offscreen windowed "$BIN" --save-dir "$WORK/save-window" --data "$WORK/data" --store Tutorial=1 \
    --size 1280x720 --script - <<<"$SCRIPT_TEXT" >"$WORK/window.out" 2>"$WORK/window.err"
STATUS=$?
set -e
if [ "$STATUS" -ne 0 ] && grep -qE "$NO_WINDOW" "$WORK/window.err"; then
    echo "no window on this machine: the windowed check is left out"
else
    expect_status 0 "the landscape window" window
    check_layout window "1280x720 window"
fi
echo "ok"
