#!/usr/bin/env bash
# The renderer draws a small scene on SDL's offscreen driver, and the PNG it writes shows it: the sky, lit and
# batched crates, a squashed trampoline, labels, a health bar facing the camera and a screen UI where the layout
# puts it. Skipped on a machine that cannot open an offscreen OpenGL 3.3 context.
source "$(dirname "$0")/lib.bash"

TOOL="$(dirname "$BIN")/render_smoke"
[ -x "$TOOL" ] || fail "no render_smoke next to $BIN: build the render_smoke target"

# render SIZE : renders at a screen size; output in $WORK/SIZE.out, the picture in $WORK/SIZE.png.
render() {
    set +e
    SDL_VIDEODRIVER=offscreen windowed "$TOOL" "$WORK/$1.png" "$1" >"$WORK/$1.out" 2>"$WORK/$1.err"
    STATUS=$?
    set -e
}

render 540x960
if [ "$STATUS" -eq 77 ]; then  # the tool's own "cannot run here"
    skip "$(grep -m1 '^no window' "$WORK/540x960.out" || echo 'no offscreen OpenGL 3.3 context')"
fi
for size in 540x960 1080x1920; do
    [ "$size" = 540x960 ] || render "$size"
    cat "$WORK/$size.out"
    [ "$STATUS" -eq 0 ] ||
        fail "the $size picture is wrong (status $STATUS): $(grep FAIL "$WORK/$size.out" || cat "$WORK/$size.err")"
    [ "$(head -c 8 "$WORK/$size.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$size.png is not a PNG"
    [ ! -s "$WORK/$size.err" ] || fail "the $size run complained: $(cat "$WORK/$size.err")"
done
echo "render smoke ok"
