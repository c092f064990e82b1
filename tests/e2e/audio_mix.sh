#!/usr/bin/env bash
# The game's sound is really mixed: with SDL's disk audio driver the music and a merge sound reach the output
# file, and with the sound switched off (stored "soundOptions" 0) the output is silent; a full army of 15 archers
# shooting one volley over the battle theme never drives the output to full scale. Skipped where no window or
# audio device can be opened.
source "$(dirname "$0")/lib.bash"
LEVEL="$(dirname "$BIN")/audio_level"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk

SCRIPT='drag 1 0\nwait 2\n'  # a merge and two seconds of setup
play() {  # play NAME [OPTIONS...]: plays $SCRIPT, the mixed output in $WORK/NAME.raw
    local name="$1"
    shift
    set +e
    printf "$SCRIPT" | SDL_DISKAUDIOFILE="$WORK/$name.raw" windowed "$BIN" --save-dir "$WORK/save-$name" \
        "$@" --script - >"$WORK/$name.out" 2>"$WORK/$name.err"
    STATUS=$?
    set -e
}

play on
if [ "$STATUS" -ne 0 ] && grep -q -E "$NO_WINDOW" "$WORK/on.err"; then
    skip "$(grep -E "$NO_WINDOW" "$WORK/on.err")"
fi
expect_status 0 "playing with sound" on
if [ ! -s "$WORK/on.raw" ]; then
    skip "no audio was written ($(grep -i audio "$WORK/on.err" | head -n 1))"
fi
rms_on=$("$LEVEL" "$WORK/on.raw" | sed -E 's/.* rms ([0-9.]+) .*/\1/')
awk "BEGIN { exit !($rms_on > 0.01) }" || fail "the mixed output is too quiet: rms $rms_on"

play off --store soundOptions=0
expect_status 0 "playing with the sound off" off
rms_off=$("$LEVEL" "$WORK/off.raw" | sed -E 's/.* rms ([0-9.]+) .*/\1/')
awk "BEGIN { exit !($rms_off < 0.0005) }" || fail "the sound switch did not silence the output: rms $rms_off"

# Every archer looses its arrow in the same frame, so the 15 shots start on the same sample and add up in phase.
SCRIPT='tap StartButton\nwait 8.5\nswipe 180 180\nframes 2\nexpect pools.Arrow.active == 15\nwait 1\n'
play volley --store Tutorial=1 --store TrampolineAmount=15 --store PlayerRank0=15
expect_status 0 "a volley of 15 archers" volley
peak=$("$LEVEL" "$WORK/volley.raw" | sed -E 's/.* peak ([0-9.]+).*/\1/')
awk "BEGIN { exit !($peak < 0.999) }" || fail "a volley of 15 archers clipped the output: peak $peak"
echo "audio mix ok (rms $rms_on with sound, $rms_off without; a volley of 15 peaks at $peak)"
