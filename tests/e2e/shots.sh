#!/usr/bin/env bash
# ./dev shots keeps working: four shots of the set at one size, each a real picture, and the index that shows
# them; the hit shot still finds a pull that hits (the set's pulls follow the game's aim) and shows the hit.
# Skipped where no offscreen GL 3.3 context can be made.
source "$(dirname "$0")/lib.bash"
BUILD=$(dirname "$BIN")

# The programs the set runs, each started as `windowed` starts a program (see lib.bash), from a folder of their own.
mkdir -p "$WORK/bin"
for program in bowbounce look_preview; do
    printf '#!/usr/bin/env bash\nexec env %s "%s" "$@"\n' "${GL_ENV[*]@Q}" "$BUILD/$program" >"$WORK/bin/$program"
    chmod +x "$WORK/bin/$program"
done

set +e
"$SRC/tools/shots/shots.sh" "$WORK/bin" "$WORK/shots" --sizes 540x960 --only "first-start settings hit lose" \
    >"$WORK/shots.out" 2>"$WORK/shots.err"
STATUS=$?
set -e
if [ "$STATUS" -ne 0 ] && grep -q -E "$NO_WINDOW" "$WORK/shots.err"; then
    skip "$(cat "$WORK/shots.err")"
fi
expect_status 0 "four shots" shots
for name in first-start settings hit lose; do
    "$BUILD/png_check" "$WORK/shots/540x960/$name.png" || fail "$name.png is blank or uniform"
    grep -q "540x960/$name.png" "$WORK/shots/index.html" || fail "the index does not show $name"
done
grep -q "first-start " "$WORK/shots.out" || fail "no progress line: $(cat "$WORK/shots.out")"
if grep -q "no pull hits" "$WORK/shots.err"; then fail "the set's pulls no longer hit: $(cat "$WORK/shots.err")"; fi
echo "shots ok"
