#!/usr/bin/env bash
# The game's sound is really mixed: with SDL's disk audio driver the music and a merge sound reach the output
# file, and with the sound switched off (stored "soundOptions" 0) the output is silent. Skipped where no window
# or audio device can be opened.
source "$(dirname "$0")/lib.bash"
LEVEL="$(dirname "$BIN")/audio_level"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk

play() {  # play NAME [OPTIONS...]: a merge and two seconds of setup, the mixed output in $WORK/NAME.raw
    local name="$1"
    shift
    set +e
    printf 'drag 1 0\nwait 2\n' | SDL_DISKAUDIOFILE="$WORK/$name.raw" windowed "$BIN" --save-dir "$WORK/save-$name" \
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
echo "audio mix ok (rms $rms_on with sound, $rms_off without)"
