// The game's clips, made in code: their slots and names, and that each sounds like what it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/Sounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SignalMeasures.h"

using engine::AudioClip;

namespace {

using namespace audiotest;

// The clips are made once for the whole suite and shared by its tests, so no test may change them.
// The accessors return const vectors, which protects the slots but not the clips that the pointers
// lead to.
class GameSoundsTest : public ::testing::Test {
protected:
    // The test framework calls this once before the first test of the suite. The accessors
    // dereference these pointers without a check, so they work only between this call and the
    // teardown.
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
    // The search goes by name, so tests using it don't depend on slot order. An unknown name
    // throws, which fails the calling test with that name in the message instead of handing back a
    // null clip.
    static const AudioClip& Effect(const std::string& name) {
        for (const auto& c : Effects())
            if (c->name() == name) return *c;
        throw std::runtime_error("no effect " + name);
    }

private:
    static inline std::vector<std::unique_ptr<AudioClip>>* effects_ = nullptr;
    static inline std::vector<std::unique_ptr<AudioClip>>* music_ = nullptr;
};

// The order matters as much as the names: the theme test below takes Music()[0] as the calm piece
// and Music()[1] as the battle piece.
TEST_F(GameSoundsTest, ClipsSitInTheirSlotsUnderTheirNames) {
    std::vector<std::string> effects, music;
    for (const auto& c : Effects()) effects.push_back(c->name());
    for (const auto& c : Music()) music.push_back(c->name());
    EXPECT_EQ(effects,
              (std::vector<std::string>{"Shoot", "TakeDamage", "Merge", "Buy", "ArrowStab", "Win", "Lose"}));
    EXPECT_EQ(music, (std::vector<std::string>{"MergeMusic", "WarMusic"}));
}

// Samples are compared exactly, with no tolerance, so whatever goes into a clip, noise included,
// has to be repeatable from one call to the next.
TEST_F(GameSoundsTest, MakingThemAgainGivesTheSameSamples) {
    const auto effects = Sounds::MakeEffects();
    const auto music = Sounds::MakeMusic();
    for (std::size_t i = 0; i < effects.size(); ++i)
        EXPECT_TRUE(effects[i]->samples() == Effects()[i]->samples()) << effects[i]->name();
    for (std::size_t i = 0; i < music.size(); ++i)
        EXPECT_TRUE(music[i]->samples() == Music()[i]->samples()) << music[i]->name();
}

TEST_F(GameSoundsTest, EffectsAreShortNormalisedAndStartAndEndWithoutAClick) {
    for (const auto& clip : Effects()) {
        SCOPED_TRACE(clip->name());
        const auto& s = clip->samples();
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_GE(clip->duration(), 0.2f);
        EXPECT_LE(clip->duration(), 2.0f);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
        // In amplitude, -3 dB is about 0.708 of full scale. The tolerance lets the peak lie
        // between roughly 0.70 and 0.716.
        EXPECT_NEAR(Db(Peak(s)), -3.0f, 0.1f);
        EXPECT_LT(std::abs(Mean(s)), 0.002) << "DC offset";
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.001f);
        const double end = clip->duration();
        // The measured stretch is 50 ms long and stops 30 ms before the end, so a quick fade over
        // the last samples can't hide a sound that was cut short. For a 0.5 s clip it runs from
        // 0.42 to 0.47 s.
        EXPECT_LT(RmsBetween(s, end - 0.08, end - 0.03), 0.02) << "cut off while still ringing";
        EXPECT_GT(Rms(s, 0, s.size()), 0.03) << "too quiet for its peak: a lone click?";
    }
}

TEST_F(GameSoundsTest, MusicLoopsLastEightToSixteenSecondsAndJoinWithoutAClick) {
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
        // This finds the 99th percentile step without a full sort: afterwards the element at that
        // index is the one a sort would put there. With 1000 steps the index is 990, so the few
        // sharpest drum or pluck steps don't raise the limit. The next line must use the same
        // index.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const float typicalLargeStep = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), typicalLargeStep);
        // And the slope carries on: the first sample is where the last two point to.
        const float predicted = 2 * s[s.size() - 1] - s[s.size() - 2];
        // The prediction extends the last two samples in a straight line: 0.10 then 0.12 predicts
        // 0.14. A first sample of 0.10 would be only 0.02 away from the last one but 0.04 from the
        // prediction, so this catches a kink that the plain step check can let through.
        EXPECT_LE(std::abs(s.front() - predicted), typicalLargeStep);
    }
}

TEST_F(GameSoundsTest, MusicThemesDifferInPaceAndEnergy) {
    const auto& calm = Music()[0]->samples();
    const auto& battle = Music()[1]->samples();
    // Sharp attacks per second: 12 ms windows of the sample-to-sample steps (which weigh the clicks of drums and
    // plucks over pads and bass) whose energy jumps threefold over the window before.
    auto onsetsPerSecond = [](const std::vector<float>& s) {
        constexpr std::size_t kWindow = 512;
        int onsets = 0;
        // The huge starting value keeps the first window from counting as an onset, as it has
        // nothing before it to compare with.
        double previous = 1e9;
        // Counting starts at 1 because each step reads the sample before it. A last window that
        // isn't full is dropped.
        for (std::size_t from = 1; from + kWindow <= s.size(); from += kWindow) {
            double sum = 0;
            for (std::size_t i = from; i < from + kWindow; ++i) sum += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
            const double e = std::sqrt(sum / kWindow);
            // The threefold jump is in the root mean square of the steps. Since previous moves on
            // with every window, a sustained loud passage counts once: 0.01, 0.04, 0.05 gives one
            // onset, as 0.04 exceeds 0.03 but 0.05 doesn't exceed 0.12.
            if (e > 3 * previous) ++onsets;
            previous = e;
        }
        // Dividing by the length in seconds makes loops of different durations comparable.
        return onsets / (static_cast<double>(s.size()) / kRate);
    };
    EXPECT_GT(onsetsPerSecond(battle), 2 * onsetsPerSecond(calm)) << "the battle theme does not drive harder";
}

TEST_F(GameSoundsTest, EachEffectSoundsDifferentFromEveryOther) {
    struct Features {
        std::string name;
        double seconds, centroid;
    };
    std::vector<Features> features;
    for (const auto& c : Effects()) features.push_back({c->name(), c->duration(), Centroid(c->samples())});
    for (std::size_t i = 0; i < features.size(); ++i) {
        // Starting at i + 1 takes each pair once and never compares a clip with itself.
        for (std::size_t j = i + 1; j < features.size(); ++j) {
            const Features& a = features[i];
            const Features& b = features[j];
            const double lengthRatio = std::max(a.seconds, b.seconds) / std::min(a.seconds, b.seconds);
            const double colourRatio = std::max(a.centroid, b.centroid) / std::min(a.centroid, b.centroid);
            // One clear difference is enough. Clips of 0.30 s and 0.33 s have a length ratio of
            // only 1.1, but centroids of 1000 and 1400 Hz give 1.4 and pass. Dividing the larger
            // by the smaller keeps both ratios at 1 or more, whichever clip comes first.
            EXPECT_TRUE(lengthRatio > 1.15 || colourRatio > 1.3)
                << a.name << " (" << a.seconds << " s, " << a.centroid << " Hz) and " << b.name << " ("
                << b.seconds << " s, " << b.centroid << " Hz) sound alike";
        }
    }
}

TEST_F(GameSoundsTest, EffectsHaveTheCharacterTheirEventsCallFor) {
    const auto centroid = [&](const char* name) { return Centroid(Effect(name).samples()); };
    EXPECT_LT(centroid("TakeDamage"), 800) << "a body hit should be low";
    EXPECT_LT(centroid("ArrowStab"), 1500) << "a stab into the ground should be dull";
    EXPECT_GT(centroid("Merge"), 1500) << "the merge chime should be bright";
    EXPECT_GT(centroid("Buy"), 1200) << "a coin should be bright";
    EXPECT_GT(centroid("Win"), centroid("Lose")) << "winning should sound brighter than losing";

    const auto& merge = Effect("Merge").samples();
    // Both measurements come from the same clip, so this checks movement in pitch colour, not
    // overall brightness: a start at 1500 Hz needs more than 2100 Hz later on. The lose check
    // below asks only for some drop, without a margin.
    EXPECT_GT(Centroid(merge, 0.20, 2048), 1.4 * Centroid(merge, 0.0, 2048)) << "the merge sparkle does not rise";
    const auto& lose = Effect("Lose").samples();
    EXPECT_LT(Centroid(lose, 1.05), Centroid(lose, 0.05)) << "the lose jingle does not fall";
    EXPECT_GT(Effect("Win").duration(), 1.0f);
    EXPECT_GT(Effect("Lose").duration(), 1.0f);
    for (const char* quick : {"Shoot", "TakeDamage", "ArrowStab", "Buy"})
        EXPECT_LT(Effect(quick).duration(), 0.6f) << quick << " is too long for something heard many times a level";
}

// A tap is heard on every button: short, soft and light. A refusal must read as "no" next to the coin of a
// purchase: low and dull, never louder than the effects.
TEST_F(GameSoundsTest, TheTapClicksSoftlyAndTheRefusalBuzzesLow) {
    const AudioClip& tap = Sounds::Tap();
    const AudioClip& refusal = Sounds::Refusal();
    // Comparing addresses shows that both calls return the same clip object, not an equal one
    // built again.
    EXPECT_EQ(&tap, &Sounds::Tap()) << "the click was made again";
    EXPECT_EQ(tap.name(), "Tap");
    EXPECT_EQ(refusal.name(), "Refusal");
    EXPECT_LT(tap.duration(), 0.1f);
    // A drop of 6 dB is about half the amplitude. With the shot peaking near -3 dB, the tap has to
    // stay under about -9 dB, roughly 0.35 of full scale.
    EXPECT_LT(Db(Peak(tap.samples())), Db(Peak(Effect("Shoot").samples())) - 6) << "a tap as loud as a shot";
    EXPECT_GT(Centroid(tap.samples()), 1000) << "the click is dull";
    EXPECT_LT(refusal.duration(), 0.5f);
    EXPECT_LE(Peak(refusal.samples()), Peak(Effect("Buy").samples()));
    // The limit moves with the coin sound: if that has its centroid at 2000 Hz, the refusal must
    // stay below 1000 Hz. Retuning the purchase sound can therefore fail this line.
    EXPECT_LT(Centroid(refusal.samples()), 0.5 * Centroid(Effect("Buy").samples())) << "a refusal as bright as a coin";
    for (const AudioClip* clip : {&tap, &refusal}) {
        const auto& samples = clip->samples();
        // The start limit here is ten times tighter than the 0.01 allowed for the effects in the
        // slots.
        EXPECT_LT(std::abs(samples.front()), 1e-3f) << clip->name() << " starts with a click";
        EXPECT_LT(std::abs(samples.back()), 1e-3f) << clip->name() << " ends with a click";
    }
}

}  // namespace
