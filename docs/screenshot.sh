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
# pull back by (190, 130) pixels, about 60 % of a full pull (40 % of the screen's height), and hold: the dotted arc
# and the mark where it lands show where the volley will go
down 420 460
move 372 428
move 325 395
move 278 363
move 230 330
frames 20
screenshot docs/screenshot.png
up
SCRIPT
