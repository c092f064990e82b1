// The game's clips reach the audio device, and the sound switch silences them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Sounds.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerTestSupport.h"
#include "engine/audio/SdlMixerBackend.h"

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using engine::SdlMixerBackend;

namespace {

using audiotest::MixerTest;

TEST_F(MixerTest, EffectsAndMusicReachTheDeviceOutput) {
    const auto effects = Sounds::MakeEffects();
    const auto music = Sounds::MakeMusic();
    struct Case {
        const char* what;
        bool oneShot;
        const AudioClip* clip;
    };
    const Case cases[] = {{"a one-shot", true, effects[0].get()}, {"music", false, music[1].get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!backend_) {
            std::string error;
            backend_ = SdlMixerBackend::Open(error);
            ASSERT_NE(backend_, nullptr) << error;
        }
        const int rate = backend_->deviceRate();
        const int channels = backend_->deviceChannels();
        if (c.oneShot)
            backend_->PlayOneShot(1, *c.clip);
        else
            backend_->Play(1, *c.clip, true);
        Pump(0.5);
        const std::vector<float> out = CloseAndReadOutput();
        ASSERT_GT(out.size(), static_cast<std::size_t>(rate * channels / 4)) << "the device wrote almost nothing";
        EXPECT_GT(Rms(out), 0.01) << "the device output is silent";
    }
}

TEST_F(MixerTest, VolumeZeroSilencesEverythingPlayedWhileMuted) {
    const auto effects = Sounds::MakeEffects();
    const auto music = Sounds::MakeMusic();
    Audio::SetVolume(0);  // the sound switch was off before the device opened
    Audio::SetBackend(std::move(backend_));
    AudioSource effectSource("Effects");
    AudioSource musicSource("Music");
    musicSource.SetClip(music[0].get());
    musicSource.SetLoop(true);
    musicSource.Play();
    for (const auto& clip : effects) effectSource.PlayOneShot(*clip);
    Pump(0.4);
    EXPECT_TRUE(musicSource.isClipPlaying()) << "muted sounds must still play, only silently";
    EXPECT_TRUE(effectSource.isPlaying());

    const std::vector<float> out = CloseAndReadOutput();
    ASSERT_FALSE(out.empty());
    EXPECT_LT(Rms(out), 1e-5);
}

}  // namespace

namespace {

using audiotest::MixerTest;

// Samples of the device output at full scale: where the mix ran out of room and was cut flat.
std::size_t ClippedSamples(const std::vector<float>& out) {
    std::size_t clipped = 0;
    for (float v : out) clipped += std::abs(v) >= 32767.0f / 32768.0f ? 1 : 0;
    return clipped;
}

float PeakOf(const std::vector<float>& out) {
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    return peak;
}

// A whole army looses its volley in one frame over the battle theme: every bow's shot starts at the same sample, so
// the shots add up in phase, the worst case for the mix.
TEST_F(MixerTest, VolleysOverTheBattleThemeNeverClip) {
    const auto effects = Sounds::MakeEffects();
    const auto music = Sounds::MakeMusic();
    for (const int bows : {2, 15}) {
        SCOPED_TRACE(std::to_string(bows) + " bows");
        if (!backend_) {
            std::string error;
            backend_ = SdlMixerBackend::Open(error);
            ASSERT_NE(backend_, nullptr) << error;
        }
        backend_->Play(1, *music[1], true);
        Pump(0.1);
        for (int i = 0; i < bows; ++i) backend_->PlayOneShot(2, *effects[0]);
        Pump(0.6);
        const std::vector<float> out = CloseAndReadOutput();
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(ClippedSamples(out), 0u) << "peak " << PeakOf(out);
    }
}

// Headroom must not come from turning everything down: one shot alone still reaches most of its own peak.
TEST_F(MixerTest, OneShotAloneKeepsItsLoudness) {
    const auto effects = Sounds::MakeEffects();
    const float clipPeak = PeakOf(effects[0]->samples());
    backend_->PlayOneShot(2, *effects[0]);
    Pump(0.6);
    const std::vector<float> out = CloseAndReadOutput();
    EXPECT_GT(PeakOf(out), 0.9f * clipPeak) << "the clip peaks at " << clipPeak;
}

}  // namespace
