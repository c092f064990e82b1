#!/usr/bin/env bash
# The installed game stands on its own: `cmake --install` lays out the program, its data, the menu entry and the icon
# in the freedesktop layout; the tree, moved elsewhere, runs headless from its own data (not the checkout's, which the
# build folder's marker names), the menu entry's Exec line starts it, --data still wins, and a program with no data
# anywhere says where it looked. desktop-file-validate checks the entry (the test is skipped, 77, without it).
source "$(dirname "$0")/lib.bash"
BUILD="$(dirname "$BIN")"
export XDG_DATA_DIRS="$WORK/no-such-share"  # an installed copy on this machine must not stand in for the one tested

cmake --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.out" 2>&1 || fail "cmake --install: $(cat "$WORK/install.out")"
for f in bin/bowbounce share/bowbounce/game.json share/bowbounce/levels.json share/applications/bowbounce.desktop \
    share/icons/hicolor/scalable/apps/bowbounce.svg; do
    [ -f "$WORK/prefix/$f" ] || fail "not installed: $f"
done
[ ! -e "$WORK/prefix/bin/bowbounce-data-dir" ] || fail "the build folder's data marker was installed"

# Move the installed tree: the program finds ../share/bowbounce from wherever it now is.
mkdir -p "$WORK/elsewhere"
mv "$WORK/prefix" "$WORK/elsewhere/tree"
TREE="$WORK/elsewhere/tree"
run_installed() {
    local name="$1" program="$2"
    shift 2
    set +e
    "$program" --headless --save-dir "$WORK/save-$name" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    STATUS=$?
    set -e
}
run_installed moved "$TREE/bin/bowbounce"
expect_status 0 "the moved installed tree" moved
grep -q '"level":0' "$WORK/moved.out" || fail "the moved tree did not load the first level: $(cat "$WORK/moved.out")"

# It reads its own copy: a broken installed game.json is the one named in the error.
cp "$TREE/share/bowbounce/game.json" "$WORK/game.json.good"
echo '{' >"$TREE/share/bowbounce/game.json"
run_installed broken "$TREE/bin/bowbounce"
expect_status 2 "a broken installed game.json" broken
grep -q "^$TREE/share/bowbounce/game.json:" "$WORK/broken.err" || fail "error does not name the installed file: $(cat "$WORK/broken.err")"
cp "$WORK/game.json.good" "$TREE/share/bowbounce/game.json"

# --data overrides the installed data.
mkdir -p "$WORK/other-data"
cp "$TREE/share/bowbounce/levels.json" "$WORK/other-data/"
echo '[]' >"$WORK/other-data/game.json"
run_installed override "$TREE/bin/bowbounce" --data "$WORK/other-data"
expect_status 2 "--data naming another folder" override
grep -q "^$WORK/other-data/game.json:" "$WORK/override.err" || fail "--data was not used: $(cat "$WORK/override.err")"

# The program alone finds the data through XDG_DATA_DIRS; with none anywhere it names the places it tried.
mkdir -p "$WORK/lonely"
cp "$TREE/bin/bowbounce" "$WORK/lonely/"
XDG_DATA_DIRS="$WORK/no-such-share:$TREE/share" run_installed xdg "$WORK/lonely/bowbounce"
expect_status 0 "the program alone with XDG_DATA_DIRS" xdg
run_installed nodata "$WORK/lonely/bowbounce"
expect_status 2 "the program alone without data" nodata
expect_one_line "$WORK/nodata.err"
grep -q "no game data found.*$WORK/share/bowbounce.*$WORK/no-such-share/bowbounce.*--data DIR" "$WORK/nodata.err" ||
    fail "the no-data message does not name the places tried: $(cat "$WORK/nodata.err")"

# The menu entry: its Exec line (field codes dropped) starts the installed program; its icon is installed.
ENTRY="$TREE/share/applications/bowbounce.desktop"
EXEC=$(sed -n 's/^Exec=//p' "$ENTRY" | sed 's/ *%[a-zA-Z]//g')
ICON=$(sed -n 's/^Icon=//p' "$ENTRY")
[ -f "$TREE/share/icons/hicolor/scalable/apps/$ICON.svg" ] || fail "the entry's icon $ICON is not installed"
set +e
# shellcheck disable=SC2086 # the Exec line is a command line to split
PATH="$TREE/bin:$PATH" $EXEC --headless --save-dir "$WORK/save-exec" >"$WORK/exec.out" 2>"$WORK/exec.err"
STATUS=$?
set -e
expect_status 0 "the menu entry's Exec line ($EXEC)" exec

if ! command -v desktop-file-validate >/dev/null; then
    echo "skipped: desktop-file-validate is not installed (desktop-file-utils)"
    exit 77
fi
desktop-file-validate "$ENTRY" || fail "desktop-file-validate rejects the menu entry"
echo "installed tree ok"
