// The game's clips reach the audio device, and the sound switch silences them.
#include <gtest/gtest.h>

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
