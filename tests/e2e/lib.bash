# Shared helpers of the scenario tests. Each test script is called as: script.sh BINARY SOURCE_DIR
set -euo pipefail
BIN="$1"
SRC="$2"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The exit status ctest counts as skipped (the SKIP_RETURN_CODE of every scenario test), never as passed.
SKIPPED=77

# What the game says when this machine cannot give it a window or an OpenGL 3.3 context (an extended regex).
NO_WINDOW='no display|could not open a [0-9]+x[0-9]+ window|no OpenGL'

# skip REASON: ends a test that cannot run on this machine (no offscreen GL, no audio driver) as skipped.
skip() {
    echo "skipped: $*"
    exit "$SKIPPED"
}

# Mesa's GL driver keeps its one-time set-up in its own globals and is unloaded when the window closes; the leak
# check of a sanitized build runs at exit, after that, and would count the driver's memory as leaked (240 bytes, in
# a library it can no longer name, so no suppression can match it). A sanitized binary that opens a window therefore
# runs on Mesa's software driver (the one CI has) preloaded: it stays loaded to the end and its memory stays in use,
# while every leak of the game's own is still reported.
GL_ENV=()
SANITIZER_RUNTIME=$(ldd "$BIN" 2>/dev/null | awk '/libasan/ { print $3 }')
if [ -n "$SANITIZER_RUNTIME" ]; then
    for dir in ${LIBGL_DRIVERS_PATH:+${LIBGL_DRIVERS_PATH//:/ }} "/usr/lib/$(uname -m)-linux-gnu/dri" /usr/lib/dri; do
        if [ -e "$dir/swrast_dri.so" ]; then
            GL_ENV=(LIBGL_ALWAYS_SOFTWARE=1 "LD_PRELOAD=$SANITIZER_RUNTIME $dir/swrast_dri.so")
            break
        fi
    done
fi

# windowed PROGRAM [ARGS...]: runs a program that opens a window (the game, a render tool), as GL_ENV says.
windowed() {
    env "${GL_ENV[@]}" "$@"
}

# run_script NAME [OPTIONS...] < script : runs the headless game with the script on stdin, in its own save folder.
# Output in $WORK/NAME.out, errors in $WORK/NAME.err, status in $STATUS.
run_script() {
    local name="$1"
    shift
    set +e
    "$BIN" --headless --save-dir "$WORK/save-$name" --script - "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    STATUS=$?
    set -e
}

expect_status() {
    [ "$STATUS" -eq "$1" ] || fail "$2: exit status $STATUS, expected $1; stderr: $(cat "$WORK/$3.err")"
}

expect_one_line() {
    local lines
    lines=$(grep -c . "$1" || true)
    [ "$lines" -eq 1 ] || fail "expected one line in $1, got $lines: $(cat "$1")"
}
