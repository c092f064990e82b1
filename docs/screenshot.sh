#!/usr/bin/env bash
# Makes docs/screenshot.png, the picture the README opens with: level 5 with six archers on seven trampolines,
# the first volley being aimed along the dotted arc. Drawn by the game itself on SDL's offscreen driver.
# Usage: docs/screenshot.sh [BINARY]   (default build/bowbounce; run from the checkout's root)
set -euo pipefail
BIN="${1:-build/bowbounce}"
SAVE=$(mktemp -d)
trap 'rm -rf "$SAVE"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$BIN" --size 540x960 --save-dir "$SAVE" --store Tutorial=1 --store CurrentLevel=4 --store Coin=340 \
    --store TrampolineAmount=7 --store PlayerRank0=2 --store PlayerRank1=2 --store PlayerRank2=1 --store PlayerRank3=1 \
    --script - <<'SCRIPT'
tap StartButton
wait 8.5
# pull back by (60, 70) pixels and hold: the arc shows where the volley will go
down 324 384
move 294 349
move 264 314
frames 20
screenshot docs/screenshot.png
up
SCRIPT
