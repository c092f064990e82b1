#!/usr/bin/env bash
# Script numbers out of their range, and a script that is not a file: exit status 2 with one line naming the line
# and the range, before a single frame runs. The edges of every range are accepted.
source "$(dirname "$0")/lib.bash"

# name | script | what the message must say
while IFS='|' read -r name script pattern; do
    [ -n "$name" ] || continue
    run_script "$name" <<<"$script"
    expect_status 2 "script \"$script\"" "$name"
    expect_one_line "$WORK/$name.err"
    grep -qF -- "$pattern" "$WORK/$name.err" || fail "$name: unexpected message: $(cat "$WORK/$name.err")"
    [ ! -s "$WORK/$name.out" ] || fail "$name: the script ran: $(cat "$WORK/$name.out")"
done <<'CASES'
frames-past-int|frames 1e12|<stdin>:1: expected a frame count, a whole number 0 … 5184000, got 1e12 (frames N)
frames-fraction|frames 2.5|expected a frame count, a whole number 0 … 5184000, got 2.5
wait-huge|wait 1e300|<stdin>:1: expected seconds 0 … 86400, got 1e300 (wait SECONDS)
wait-frames-past-int|wait 35791394.2|expected seconds 0 … 86400, got 35791394.2
wait-negative|wait -1|expected seconds 0 … 86400, got -1
drag-huge-slot|drag 1e20 0|expected a trampoline slot, a whole number 0 … 14, got 1e20 (drag SLOT_A SLOT_B)
drag-past-grid|drag 0 15|expected a trampoline slot, a whole number 0 … 14, got 15
drag-negative|drag -1 0|expected a trampoline slot, a whole number 0 … 14, got -1
swipe-past-float|swipe 1e39 0|expected pixels -100000 … 100000, got 1e39 (swipe DX DY)
move-huge|move 1e300 1e300|expected pixels -100000 … 100000, got 1e300 (move X Y)
down-not-finite|down 5 inf|expected a number, got "inf" (down X Y)
CASES

# A fault on a later line stops the script before its first line runs.
printf 'dump\nwait 1e300\n' >"$WORK/late.txt"
set +e
"$BIN" --headless --save-dir "$WORK/save-late" --script "$WORK/late.txt" >"$WORK/late.out" 2>"$WORK/late.err"
STATUS=$?
set -e
expect_status 2 "a fault on line 2" late
grep -qF "late.txt:2: expected seconds" "$WORK/late.err" || fail "late: unexpected message: $(cat "$WORK/late.err")"
[ ! -s "$WORK/late.out" ] || fail "late: line 1 ran before the fault on line 2 was seen"

mkdir -p "$WORK/folder"
set +e
"$BIN" --headless --save-dir "$WORK/save-folder" --script "$WORK/folder" >"$WORK/folder.out" 2>"$WORK/folder.err"
STATUS=$?
set -e
expect_status 2 "a folder as the script" folder
expect_one_line "$WORK/folder.err"
grep -qF "$WORK/folder: cannot open the script: it is a folder, not a file" "$WORK/folder.err" ||
    fail "folder: unexpected message: $(cat "$WORK/folder.err")"

set +e
"$BIN" --headless --save-dir "$WORK/save-missing" --script "$WORK/missing.txt" >/dev/null 2>"$WORK/missing.err"
STATUS=$?
set -e
expect_status 2 "a missing script" missing
expect_one_line "$WORK/missing.err"

run_script edges <<'SCRIPT'
frames 0
wait 0
move -100000 100000
down 100000 -100000
up
drag 0 1
frames 2
expect frame > 0
SCRIPT
expect_status 0 "the edges of every range" edges
echo "bad scripts ok"
