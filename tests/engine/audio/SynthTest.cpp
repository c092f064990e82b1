#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/Sounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

using engine::AudioClip;
using engine::Drum;
using engine::Synth;
using engine::Tone;
using engine::Waveform;

namespace {

constexpr double kRate = AudioClip::kSampleRate;

float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    to = std::min(to, s.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double RmsBetween(const std::vector<float>& s, double fromSeconds, double toSeconds) {
    return Rms(s, static_cast<std::size_t>(fromSeconds * kRate), static_cast<std::size_t>(toSeconds * kRate));
}

// The magnitude spectrum of `size` (a power of two) samples from `from`, Hann-windowed.
std::vector<double> Spectrum(const std::vector<float>& s, std::size_t from, std::size_t size) {
    std::vector<std::complex<double>> x(size);
    for (std::size_t i = 0; i < size; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::acos(-1.0) * i / size);
        x[i] = from + i < s.size() ? s[from + i] * w : 0.0;
    }
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t len = 2; len <= size; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::acos(-1.0) / static_cast<double>(len));
        for (std::size_t i = 0; i < size; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto a = x[i + k], b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
    std::vector<double> magnitude(size / 2);
    for (std::size_t k = 0; k < size / 2; ++k) magnitude[k] = std::abs(x[k]);
    return magnitude;
}

// Where the power of the window sits, in Hz: a bright sound has a high centroid, a dull one a low one.
double Centroid(const std::vector<float>& s, double fromSeconds, std::size_t size = 4096) {
    const auto m = Spectrum(s, static_cast<std::size_t>(fromSeconds * kRate), size);
    double weighted = 0, total = 0;
    for (std::size_t k = 1; k < m.size(); ++k) {
        const double power = m[k] * m[k];
        weighted += power * k * kRate / size;
        total += power;
    }
    return total > 0 ? weighted / total : 0.0;
}

// The centroid of the whole clip, over consecutive windows weighted by their power.
double Centroid(const std::vector<float>& s) {
    constexpr std::size_t kSize = 2048;
    double weighted = 0, total = 0;
    for (std::size_t from = 0; from + kSize <= s.size(); from += kSize) {
        const auto m = Spectrum(s, from, kSize);
        for (std::size_t k = 1; k < m.size(); ++k) {
            weighted += m[k] * m[k] * k * kRate / kSize;
            total += m[k] * m[k];
        }
    }
    return weighted / total;
}

// The magnitude at `hz` of a window, by correlation (exact for any frequency, unlike an FFT bin).
double MagnitudeAt(const std::vector<float>& s, double hz, std::size_t from, std::size_t size) {
    std::complex<double> sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::acos(-1.0) * i / size);
        sum += std::polar(s[from + i] * w, -2 * std::acos(-1.0) * hz * i / kRate);
    }
    return std::abs(sum);
}

double Mean(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += v;
    return sum / static_cast<double>(s.size());
}

float Db(float amplitude) { return 20.0f * std::log10(amplitude); }

// ---------------------------------------------------------------------------------------------------------------
// The synthesizer

TEST(Synth, LoopWrapsANoteRingingPastItsEndIntoItsStart) {
    const Tone tone{.wave = Waveform::Saw, .start = 0.8f, .held = 0.4f, .frequency = 300, .gain = 0.5f,
                    .envelope = {0.01f, 0.2f, 0.5f, 0.1f}, .lowpass = 2000};
    Synth loop = Synth::Loop(60, 1);  // one second
    loop.Add(tone);
    Synth straight = Synth::OneShot(2);
    straight.Add(tone);

    const std::size_t n = loop.frames();
    ASSERT_EQ(n, static_cast<std::size_t>(kRate));
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_NEAR(loop.samples()[i], straight.samples()[i] + straight.samples()[i + n], 1e-6f) << "frame " << i;
    EXPECT_GT(RmsBetween(loop.samples(), 0.0, 0.3), 0.05) << "the tail past the loop's end was dropped";
}

TEST(Synth, LoopLengthIsAWholeNumberOfBeatsToTheFrame) {
    EXPECT_EQ(Synth::Loop(140, 32).frames(), 32u * 18900u);
    EXPECT_EQ(Synth::Loop(90, 16).frames(), 16u * 29400u);
    EXPECT_EQ(Synth::Loop(96, 16).frames(), 441000u);  // a beat of 27562.5 frames still makes whole bars
}

// A loop's filters and echo must behave as if the loop had been playing forever: the same as the middle of the same
// material repeated many times in a row.
TEST(Synth, LoopFiltersAndEchoSettleAsIfTheLoopAlwaysPlayed) {
    constexpr int kRepeats = 6;
    auto fill = [](Synth& s, int repeats) {
        for (int r = 0; r < repeats; ++r) {
            s.Add(Tone{.wave = Waveform::Square, .start = r + 0.7f, .held = 0.5f, .frequency = 220, .gain = 0.4f});
            s.AddDrum(Drum::Snare, r + 0.1f, 1.0f);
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
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_NEAR(loop.samples()[i], repeated.samples()[lap + i], 0.005f * peak) << "frame " << i;
}

TEST(Synth, SawAndSquareDoNotAliasHighNotesIntoInharmonicTones) {
    // A 3 kHz tone's harmonics from 24 kHz up fold back under the Nyquist limit when they are not band-limited: the
    // 10th (30 kHz) lands at 14.1 kHz, between the true harmonics at 12 and 15 kHz.
    for (const Waveform wave : {Waveform::Saw, Waveform::Square}) {
        Synth s = Synth::OneShot(0.2f);
        s.Add(Tone{.wave = wave, .held = 0.2f, .frequency = 3000, .gain = 0.5f,
                   .envelope = {0.0f, 0.0f, 1.0f, 0.0f}});
        const double fundamental = MagnitudeAt(s.samples(), 3000, 2000, 4096);
        const double alias = std::max(MagnitudeAt(s.samples(), 14100, 2000, 4096),
                                      MagnitudeAt(s.samples(), 11100, 2000, 4096));
        EXPECT_LT(alias / fundamental, 0.03) << (wave == Waveform::Saw ? "saw" : "square");
    }
}

TEST(Synth, MelodyHoldsOnDashesAndFallsSilentOnRests) {
    // 60 bpm, a beat a step: a note at 0 held to 2 s, a rest, a note at 3 s; then a two-note chord at 5 s.
    Synth s = Synth::OneShot(6.5f);
    s.SetTempo(60);
    const Tone voice{.wave = Waveform::Sine, .gain = 0.5f, .envelope = {0.01f, 0.1f, 1.0f, 0.05f}};
    s.AddMelody(voice, "A4 - . A4 | . A4+E5 .", 1);
    const auto& out = s.samples();
    EXPECT_GT(RmsBetween(out, 1.5, 1.9), 0.3) << "\"-\" did not hold the note";
    EXPECT_LT(RmsBetween(out, 2.2, 2.9), 1e-4) << "\".\" did not rest";
    EXPECT_GT(RmsBetween(out, 3.1, 3.9), 0.3);
    EXPECT_LT(RmsBetween(out, 4.2, 4.9), 1e-4) << "a note rang past the next rest";
    EXPECT_GT(RmsBetween(out, 5.1, 5.9), 0.45) << "a chord played fewer than its notes";
    const auto at = static_cast<std::size_t>(3.2 * kRate);
    EXPECT_GT(MagnitudeAt(out, 440, at, 8192), 10 * MagnitudeAt(out, 466.16, at, 8192)) << "the note is not A4";
}

TEST(Synth, DrumPatternHitsLandOnTheirSteps) {
    Synth s = Synth::OneShot(2.0f);  // 120 bpm, quarter-beat steps: a step is 0.125 s
    s.AddDrums(Drum::Kick, "X... | ..x. | .... | o...", 0.25f);
    const auto& out = s.samples();
    for (const double hit : {0.0, 0.75, 1.5}) EXPECT_GT(RmsBetween(out, hit, hit + 0.05), 0.05) << "at " << hit;
    EXPECT_LT(RmsBetween(out, 1.0, 1.45), 1e-4) << "a rest bar made a sound";
    EXPECT_GT(RmsBetween(out, 0.0, 0.05), 1.5 * RmsBetween(out, 1.5, 1.55)) << "an accent is no louder than a soft hit";
}

TEST(Synth, BadNotesAndPatternsAreRejectedNamingTheMistake) {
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
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(Synth, NoteNamesGiveEqualTemperedPitches) {
    const std::pair<const char*, float> cases[] = {
        {"A4", 440.0f}, {"C4", 261.626f}, {"F#4", 369.994f}, {"Bb3", 233.082f}, {"G#5", 830.609f}, {"C0", 16.352f}};
    for (const auto& [name, hz] : cases) EXPECT_NEAR(Synth::NoteFrequency(name), hz, 0.01f) << name;
}

// ---------------------------------------------------------------------------------------------------------------
// The game's clips

class GameSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        effects_ = new std::vector<std::unique_ptr<AudioClip>>(Sounds::MakeEffects());
        music_ = new std::vector<std::unique_ptr<AudioClip>>(Sounds::MakeMusic());
    }
    static void TearDownTestSuite() {
        delete effects_;
        delete music_;
    }
    static const std::vector<std::unique_ptr<AudioClip>>& Effects() { return *effects_; }
    static const std::vector<std::unique_ptr<AudioClip>>& Music() { return *music_; }
    static const AudioClip& Effect(const std::string& name) {
        for (const auto& c : Effects())
            if (c->name() == name) return *c;
        throw std::runtime_error("no effect " + name);
    }

private:
    static inline std::vector<std::unique_ptr<AudioClip>>* effects_ = nullptr;
    static inline std::vector<std::unique_ptr<AudioClip>>* music_ = nullptr;
};

TEST_F(GameSounds, ClipsSitInTheirSlotsUnderTheirNames) {
    std::vector<std::string> effects, music;
    for (const auto& c : Effects()) effects.push_back(c->name());
    for (const auto& c : Music()) music.push_back(c->name());
    EXPECT_EQ(effects,
              (std::vector<std::string>{"Shoot", "TakeDamage", "Merge", "Buy", "ArrowStab", "Win", "Lose"}));
    EXPECT_EQ(music, (std::vector<std::string>{"MergeMusic", "WarMusic"}));
}

TEST_F(GameSounds, MakingThemAgainGivesTheSameSamples) {
    const auto effects = Sounds::MakeEffects();
    const auto music = Sounds::MakeMusic();
    for (std::size_t i = 0; i < effects.size(); ++i)
        EXPECT_TRUE(effects[i]->samples() == Effects()[i]->samples()) << effects[i]->name();
    for (std::size_t i = 0; i < music.size(); ++i)
        EXPECT_TRUE(music[i]->samples() == Music()[i]->samples()) << music[i]->name();
}

TEST_F(GameSounds, EffectsAreShortNormalisedAndStartAndEndWithoutAClick) {
    for (const auto& clip : Effects()) {
        SCOPED_TRACE(clip->name());
        const auto& s = clip->samples();
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_GE(clip->duration(), 0.2f);
        EXPECT_LE(clip->duration(), 2.0f);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
        EXPECT_NEAR(Db(Peak(s)), -3.0f, 0.1f);
        EXPECT_LT(std::abs(Mean(s)), 0.002) << "DC offset";
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.001f);
        const double end = clip->duration();
        EXPECT_LT(RmsBetween(s, end - 0.08, end - 0.03), 0.02) << "cut off while still ringing";
        EXPECT_GT(Rms(s, 0, s.size()), 0.03) << "too quiet for its peak: a lone click?";
    }
}

TEST_F(GameSounds, MusicLoopsLastEightToSixteenSecondsAndJoinWithoutAClick) {
    for (const auto& clip : Music()) {
        SCOPED_TRACE(clip->name());
        const auto& s = clip->samples();
        EXPECT_GE(clip->duration(), 8.0f);
        EXPECT_LE(clip->duration(), 16.0f);
        EXPECT_LT(Peak(s), 0.71f) << "music as loud as the effects drowns them";
        EXPECT_GT(Rms(s, 0, s.size()), 0.04);
        EXPECT_LT(std::abs(Mean(s)), 0.002) << "DC offset";
        EXPECT_GT(RmsBetween(s, 0, 0.25), 0.01) << "the loop starts in silence: it will breathe at every seam";

        // The step across the seam must look like any other step of the music, not like the rare clicks.
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const float typicalLargeStep = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), typicalLargeStep);
        // And the slope carries on: the first sample is where the last two point to.
        const float predicted = 2 * s[s.size() - 1] - s[s.size() - 2];
        EXPECT_LE(std::abs(s.front() - predicted), typicalLargeStep);
    }
}

TEST_F(GameSounds, MusicThemesDifferInPaceAndEnergy) {
    const auto& calm = Music()[0]->samples();
    const auto& battle = Music()[1]->samples();
    // Sharp attacks per second: 12 ms windows of the sample-to-sample steps (which weigh the clicks of drums and
    // plucks over pads and bass) whose energy jumps threefold over the window before.
    auto onsetsPerSecond = [](const std::vector<float>& s) {
        constexpr std::size_t kWindow = 512;
        int onsets = 0;
        double previous = 1e9;
        for (std::size_t from = 1; from + kWindow <= s.size(); from += kWindow) {
            double sum = 0;
            for (std::size_t i = from; i < from + kWindow; ++i) sum += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
            const double e = std::sqrt(sum / kWindow);
            if (e > 3 * previous) ++onsets;
            previous = e;
        }
        return onsets / (static_cast<double>(s.size()) / kRate);
    };
    EXPECT_GT(onsetsPerSecond(battle), 2 * onsetsPerSecond(calm)) << "the battle theme does not drive harder";
}

TEST_F(GameSounds, EachEffectSoundsDifferentFromEveryOther) {
    struct Features {
        std::string name;
        double seconds, centroid;
    };
    std::vector<Features> features;
    for (const auto& c : Effects()) features.push_back({c->name(), c->duration(), Centroid(c->samples())});
    for (std::size_t i = 0; i < features.size(); ++i) {
        for (std::size_t j = i + 1; j < features.size(); ++j) {
            const Features& a = features[i];
            const Features& b = features[j];
            const double lengthRatio = std::max(a.seconds, b.seconds) / std::min(a.seconds, b.seconds);
            const double colourRatio = std::max(a.centroid, b.centroid) / std::min(a.centroid, b.centroid);
            EXPECT_TRUE(lengthRatio > 1.15 || colourRatio > 1.3)
                << a.name << " (" << a.seconds << " s, " << a.centroid << " Hz) and " << b.name << " ("
                << b.seconds << " s, " << b.centroid << " Hz) sound alike";
        }
    }
}

TEST_F(GameSounds, EffectsHaveTheCharacterTheirEventsCallFor) {
    const auto centroid = [&](const char* name) { return Centroid(Effect(name).samples()); };
    EXPECT_LT(centroid("TakeDamage"), 800) << "a body hit should be low";
    EXPECT_LT(centroid("ArrowStab"), 1500) << "a stab into the ground should be dull";
    EXPECT_GT(centroid("Merge"), 1500) << "the merge chime should be bright";
    EXPECT_GT(centroid("Buy"), 1200) << "a coin should be bright";
    EXPECT_GT(centroid("Win"), centroid("Lose")) << "winning should sound brighter than losing";

    const auto& merge = Effect("Merge").samples();
    EXPECT_GT(Centroid(merge, 0.20, 2048), 1.4 * Centroid(merge, 0.0, 2048)) << "the merge sparkle does not rise";
    const auto& lose = Effect("Lose").samples();
    EXPECT_LT(Centroid(lose, 1.05), Centroid(lose, 0.05)) << "the lose jingle does not fall";
    EXPECT_GT(Effect("Win").duration(), 1.0f);
    EXPECT_GT(Effect("Lose").duration(), 1.0f);
    for (const char* quick : {"Shoot", "TakeDamage", "ArrowStab", "Buy"})
        EXPECT_LT(Effect(quick).duration(), 0.6f) << quick << " is too long for something heard many times a level";
}

}  // namespace
