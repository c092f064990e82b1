/*
 * Renders short sounds with the synthesizer and measures the samples directly, without an audio
 * device. Tones, drums and patterns are added to a one-shot or a loop, whose samples are then
 * compared by level over a stretch of time or by magnitude at one frequency. Loops are compared
 * frame by frame with a longer one-shot of the same material. The last tests cover bad input,
 * which must throw an error that mentions the mistake, and the pitches of note names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SignalMeasures.h"

using engine::AudioClip;
using engine::Drum;
using engine::Synth;
using engine::Tone;
using engine::Waveform;

namespace {

using namespace audiotest;

// ---------------------------------------------------------------------------------------------------------------
// The synthesizer

TEST(SynthTest, LoopWrapsANoteRingingPastItsEndIntoItsStart) {
    // Held from 0.8 s to 1.2 s, so the note crosses the loop's end at 1 s and at least 0.2 s of it
    // has to reappear at the start.
    const Tone tone{.wave = Waveform::Saw, .start = 0.8f, .held = 0.4f, .frequency = 300, .gain = 0.5f,
                    .envelope = {0.01f, 0.2f, 0.5f, 0.1f}, .lowpass = 2000};
    Synth loop = Synth::Loop(60, 1);  // one second
    loop.Add(tone);
    // Twice the loop's length, so that index i + n below stays in range for every frame of the
    // loop.
    Synth straight = Synth::OneShot(2);
    straight.Add(tone);

    const std::size_t n = loop.frames();
    ASSERT_EQ(n, static_cast<std::size_t>(kRate));
    // Folding the second half of the straight sound onto the first gives the loop: frame 0 holds
    // its own sample plus the one from frame 44100.
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_NEAR(loop.samples()[i], straight.samples()[i] + straight.samples()[i + n], 1e-6f) << "frame " << i;
    EXPECT_GT(RmsBetween(loop.samples(), 0.0, 0.3), 0.05) << "the tail past the loop's end was dropped";
}

TEST(SynthTest, LoopLengthIsAWholeNumberOfBeatsToTheFrame) {
    // One beat is 60 / 140 of 44100 frames, which is 18900.
    EXPECT_EQ(Synth::Loop(140, 32).frames(), 32u * 18900u);
    EXPECT_EQ(Synth::Loop(90, 16).frames(), 16u * 29400u);
    // Rounding each beat to 27563 frames before multiplying would give 441008, so only the total
    // may be rounded.
    EXPECT_EQ(Synth::Loop(96, 16).frames(), 441000u);  // a beat of 27562.5 frames still makes whole bars
}

// A loop's filters and echo must behave as if the loop had been playing forever: the same as the middle of the same
// material repeated many times in a row.
TEST(SynthTest, LoopFiltersAndEchoSettleAsIfTheLoopAlwaysPlayed) {
    constexpr int kRepeats = 6;
    auto fill = [](Synth& s, int repeats) {
        for (int r = 0; r < repeats; ++r) {
            const float bar = static_cast<float>(r);
            // Sounds until 0.2 s into the next bar, so each repeat after the first also carries
            // the tail of the one before, as the wrapped loop does.
            s.Add(Tone{.wave = Waveform::Square, .start = bar + 0.7f, .held = 0.5f, .frequency = 220, .gain = 0.4f});
            s.AddDrum(Drum::Snare, bar + 0.1f, 1.0f);
        }
    };
    auto process = [](Synth& s) {
        s.LowPass(1500);
        s.HighPass(40);
        s.Echo(0.3f, 0.5f);
    };
    Synth loop = Synth::Loop(60, 1);
    fill(loop, 1);
    process(loop);
    Synth repeated = Synth::OneShot(kRepeats);
    fill(repeated, kRepeats);
    process(repeated);

    const std::size_t n = loop.frames();
    const std::size_t lap = n * (kRepeats - 1);  // the last repeat: every filter and echo has settled there
    const float peak = Peak(loop.samples());
    // The tolerance is half a percent of the loop's peak, so it scales with the level left after
    // filtering.
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_NEAR(loop.samples()[i], repeated.samples()[lap + i], 0.005f * peak) << "frame " << i;
}

TEST(SynthTest, SawAndSquareDoNotAliasHighNotesIntoInharmonicTones) {
    // A 3 kHz tone's harmonics from 24 kHz up fold back under the Nyquist limit when they are not band-limited: the
    // 10th (30 kHz) lands at 14.1 kHz, between the true harmonics at 12 and 15 kHz.
    for (const Waveform wave : {Waveform::Saw, Waveform::Square}) {
        Synth s = Synth::OneShot(0.2f);
        s.Add(Tone{.wave = wave, .held = 0.2f, .frequency = 3000, .gain = 0.5f,
                   .envelope = {0.0f, 0.0f, 1.0f, 0.0f}});
        // The window covers frames 2000 to 6095 of 8820. MagnitudeAt does not check its range, so
        // a shorter sound would be read past its end.
        const double fundamental = MagnitudeAt(s.samples(), 3000, 2000, 4096);
        // The 11th harmonic, 33 kHz, folds to 11.1 kHz. A square wave has only odd harmonics, so
        // the 10th's place at 14.1 kHz would not be enough to catch it.
        const double alias = std::max(MagnitudeAt(s.samples(), 14100, 2000, 4096),
                                      MagnitudeAt(s.samples(), 11100, 2000, 4096));
        EXPECT_LT(alias / fundamental, 0.03) << (wave == Waveform::Saw ? "saw" : "square");
    }
}

TEST(SynthTest, MelodyHoldsOnDashesAndFallsSilentOnRests) {
    // 60 bpm, a beat a step: a note at 0 held to 2 s, a rest, a note at 3 s; then a two-note chord at 5 s.
    Synth s = Synth::OneShot(6.5f);
    s.SetTempo(60);
    const Tone voice{.wave = Waveform::Sine, .gain = 0.5f, .envelope = {0.01f, 0.1f, 1.0f, 0.05f}};
    // The bar line takes up no step: the second A4 is step 3, the rest after the bar line step 4
    // and the chord step 5.
    s.AddMelody(voice, "A4 - . A4 | . A4+E5 .", 1);
    const auto& out = s.samples();
    EXPECT_GT(RmsBetween(out, 1.5, 1.9), 0.3) << "\"-\" did not hold the note";
    EXPECT_LT(RmsBetween(out, 2.2, 2.9), 1e-4) << "\".\" did not rest";
    EXPECT_GT(RmsBetween(out, 3.1, 3.9), 0.3);
    EXPECT_LT(RmsBetween(out, 4.2, 4.9), 1e-4) << "a note rang past the next rest";
    // Two sines of amplitude 0.5 at different pitches have a joint RMS of about 0.5, while one
    // alone reaches only 0.35.
    EXPECT_GT(RmsBetween(out, 5.1, 5.9), 0.45) << "a chord played fewer than its notes";
    const auto at = static_cast<std::size_t>(3.2 * kRate);
    // 466.16 Hz is the next semitone up, so a note even one semitone sharp fails.
    EXPECT_GT(MagnitudeAt(out, 440, at, 8192), 10 * MagnitudeAt(out, 466.16, at, 8192)) << "the note is not A4";
}

TEST(SynthTest, DrumPatternHitsLandOnTheirSteps) {
    Synth s = Synth::OneShot(2.0f);  // 120 bpm, quarter-beat steps: a step is 0.125 s
    s.AddDrums(Drum::Kick, "X... | ..x. | .... | o...", 0.25f);
    const auto& out = s.samples();
    // The hits stand at steps 0, 6 and 12, which at 0.125 s a step gives these times.
    for (const double hit : {0.0, 0.75, 1.5}) EXPECT_GT(RmsBetween(out, hit, hit + 0.05), 0.05) << "at " << hit;
    // This also requires the hit at 0.75 s to have died away within a quarter of a second.
    EXPECT_LT(RmsBetween(out, 1.0, 1.45), 1e-4) << "a rest bar made a sound";
    EXPECT_GT(RmsBetween(out, 0.0, 0.05), 1.5 * RmsBetween(out, 1.5, 1.55)) << "an accent is no louder than a soft hit";
}

TEST(SynthTest, BadNotesAndPatternsAreRejectedNamingTheMistake) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* mentions;
    };
    Synth s = Synth::OneShot(1);
    const Tone voice;
    const Case cases[] = {
        {"unknown letter", [] { Synth::NoteFrequency("H4"); }, "H4"},
        {"no octave", [] { Synth::NoteFrequency("C#"); }, "C#"},
        {"melody token", [&] { s.AddMelody(voice, "C4 X9 E4", 1); }, "X9"},
        {"hold with nothing held", [&] { s.AddMelody(voice, "- C4", 1); }, "-"},
        {"drum character", [&] { s.AddDrums(Drum::Kick, "x.?.", 1); }, "?"},
        {"zero length", [] { Synth::OneShot(0); }, "length"},
        {"NaN length", [] { Synth::OneShot(std::numeric_limits<float>::quiet_NaN()); }, "length"},
        {"zero loop tempo", [] { Synth::Loop(0, 4); }, "tempo"},
        {"negative tempo", [&] { s.SetTempo(-90); }, "tempo"},
    };
    // Reaching ADD_FAILURE means the call returned normally. An exception of another type is not
    // caught here and fails the test through the framework.
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(SynthTest, NoteNamesGiveEqualTemperedPitches) {
    // Each semitone is a factor of 2^(1/12) from A4: C4 lies nine below, so 440 * 2^(-9/12) =
    // 261.626. The list includes sharps, a flat and octave 0.
    const std::pair<const char*, float> cases[] = {
        {"A4", 440.0f}, {"C4", 261.626f}, {"F#4", 369.994f}, {"Bb3", 233.082f}, {"G#5", 830.609f}, {"C0", 16.352f}};
    for (const auto& [name, hz] : cases) EXPECT_NEAR(Synth::NoteFrequency(name), hz, 0.01f) << name;
}

}  // namespace
