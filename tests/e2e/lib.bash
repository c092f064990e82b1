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

# skip REASON: ends a test that cannot run on this machine (no offscreen GL, no audio driver) as skipped.
skip() {
    echo "skipped: $*"
    exit "$SKIPPED"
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
