#!/usr/bin/env bash
# Storage that will not take a save. A good store on a read-only mount is played with its values and says once that
# progress will not be saved; a full disk says so at every save moment, and --store on it fails with one line.
#
# Read-only mounts and full disks are made in a private mount namespace (unshare), which works as root, where a
# plain chmod does not stop writes, and for other users where user namespaces are allowed.
source "$(dirname "$0")/lib.bash"

# --- run inside the namespace: this script calls itself as  script.sh BIN SRC MODE DIR OUT ---
if [ "${3:-}" = read-only ]; then
    # DIR becomes a read-only mount of itself; the game plays the script on stdin there.
    mount --bind -o ro "$4" "$4"
    exec "$BIN" --headless --save-dir "$4" --script - >"$5.out" 2>"$5.err"
fi
if [ "${3:-}" = full-disk ]; then
    # DIR becomes a small file system of its own, with a good store on it, then filled to the last byte.
    mount -t tmpfs -o size=512k tmpfs "$4"
    "$BIN" --headless --save-dir "$4/save" --store Coin=500 --store Tutorial=1 --script /dev/null ||
        fail "a store on the small disk could not be made"
    dd if=/dev/zero of="$4/filler" bs=4k 2>/dev/null || true
    # Two save moments, each failing: each says so.
    printf 'pause\nresume\nfocus-lost\nfocus\nexpect coins == 500\n' >"$5.script"
    set +e
    "$BIN" --headless --save-dir "$4/save" --script "$5.script" >"$5.out" 2>"$5.err"
    echo $? >"$5.status"
    "$BIN" --headless --save-dir "$4/save" --store Coin=7 --script /dev/null >"$5.store.out" 2>"$5.store.err"
    echo $? >"$5.store.status"
    # With room again, the same --store works.
    rm -f "$4/filler"
    "$BIN" --headless --save-dir "$4/save" --store Coin=7 --script - <<<'expect coins == 7' \
        >"$5.room.out" 2>"$5.room.err"
    echo $? >"$5.room.status"
    exit 0
fi

namespaces=yes
unshare -rm true 2>/dev/null || namespaces=no

# --- a good store that cannot be written ---
save="$WORK/save-ro"
"$BIN" --headless --save-dir "$save" --store Coin=120 --store CurrentLevel=3 --store Tutorial=1 --script /dev/null ||
    fail "could not make the store"
before=$(cksum <"$save/save.db")
play='expect coins == 120
expect level == 3
tap BuyArcherButton
expect coins == 110
pause
resume
focus-lost
focus
quit'
if [ "$namespaces" = yes ]; then
    set +e
    unshare -rm bash "$0" "$BIN" "$SRC" read-only "$save" "$WORK/ro" <<<"$play"
    STATUS=$?
    set -e
elif [ "$(id -u)" -ne 0 ]; then
    chmod a-w "$save" "$save"/*
    set +e
    "$BIN" --headless --save-dir "$save" --script - >"$WORK/ro.out" 2>"$WORK/ro.err" <<<"$play"
    STATUS=$?
    set -e
    chmod u+w "$save" "$save"/*
else
    echo "skipped: running as root without mount namespaces (unshare -rm), so no folder can be made read-only"
    exit 77
fi
expect_status 0 "a read-only store is played with its values" ro
[ "$(grep -c 'store:' "$WORK/ro.err")" -eq 1 ] || fail "expected one line about the store: $(cat "$WORK/ro.err")"
grep -q 'store: .*save.db.*progress will not be saved' "$WORK/ro.err" ||
    fail "not told that progress is lost: $(cat "$WORK/ro.err")"
[ "$(cksum <"$save/save.db")" = "$before" ] || fail "the read-only store was changed"
[ ! -e "$save/save.db.corrupt" ] || fail "a good store was set aside"
"$BIN" --headless --save-dir "$save" --script - <<<'expect coins == 120' >/dev/null || fail "the store lost its values"

# --- a full disk ---
if [ "$namespaces" = no ]; then
    echo "skipped: a full disk needs a private mount namespace (unshare -rm), which this machine does not allow"
    exit 77
fi
mkdir -p "$WORK/disk"
unshare -rm bash "$0" "$BIN" "$SRC" full-disk "$WORK/disk" "$WORK/full" || fail "the full-disk run could not be set up"
[ "$(cat "$WORK/full.status")" -eq 0 ] || fail "a full disk stopped the game: $(cat "$WORK/full.err")"
[ "$(grep -c 'error.*store: .*save.db.*full' "$WORK/full.err")" -eq 2 ] ||
    fail "expected one error at each of the two failed save moments: $(cat "$WORK/full.err")"
[ "$(cat "$WORK/full.store.status")" -eq 2 ] || fail "--store on a full disk: exit $(cat "$WORK/full.store.status")"
expect_one_line "$WORK/full.store.err"
grep -q '^bowbounce: --store: .*save.db.*full' "$WORK/full.store.err" || fail "--store: $(cat "$WORK/full.store.err")"
[ "$(cat "$WORK/full.room.status")" -eq 0 ] || fail "--store with room again: $(cat "$WORK/full.room.err")"
echo "save storage ok"
