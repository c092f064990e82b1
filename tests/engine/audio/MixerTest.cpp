#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/Sounds.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerBackend.h"

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using engine::SdlMixerBackend;

namespace {

// A steady tone, loud enough to find in the mix and long enough to still play while the test looks.
AudioClip Tone(std::string name, float seconds, float hz = 440, float gain = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * AudioClip::kSampleRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = gain * static_cast<float>(std::sin(2 * std::acos(-1.0) * hz * i / AudioClip::kSampleRate));
    return AudioClip(std::move(name), std::move(s));
}

// SDL's disk driver mixes like a real device, in real time, and writes the device's raw output to a file.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::ResetForTests();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        output_ = std::filesystem::temp_directory_path() /
                  ("bowbounce-mix-" + std::to_string(getpid()) + "-" + test->name() + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        std::string error;
        backend_ = SdlMixerBackend::Open(error);
        if (!backend_) GTEST_SKIP() << "SDL audio cannot open on the disk driver: " << error;
        ASSERT_EQ(backend_->driverName(), "disk");
    }
    void TearDown() override {
        backend_.reset();
        Audio::ResetForTests();
        std::filesystem::remove(output_);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Lets the device mix for `seconds` of wall time, updating the backend as a frame loop would.
    void Pump(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Audio::Backend().Update(0.01f);
            if (backend_) backend_->Update(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Closes the device (which flushes the file) and returns what it played, as samples in [-1, 1].
    std::vector<float> CloseAndReadOutput() {
        backend_.reset();
        Audio::SetBackend(nullptr);
        std::ifstream in(output_, std::ios::binary);
        std::vector<float> out;
        std::int16_t sample = 0;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) out.push_back(sample / 32768.0f);
        return out;
    }

    static double Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
        to = std::min(to, s.size());
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
        return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
    }

    std::unique_ptr<SdlMixerBackend> backend_;
    std::filesystem::path output_;
};

TEST_F(Mixer, EffectsAndMusicReachTheDeviceOutput) {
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

TEST_F(Mixer, VolumeZeroSilencesEverythingPlayedWhileMuted) {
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

TEST_F(Mixer, VolumeZeroMutesMusicAlreadyPlayingAndOneRestoresIt) {
    const AudioClip loop = Tone("Loop", 1.0f);
    backend_->Play(1, loop, true);
    Pump(0.3);
    backend_->SetMasterVolume(0);
    Pump(0.4);
    backend_->SetMasterVolume(1);
    Pump(0.3);

    // The device runs a little behind the calls and by a varying amount, so find the stretches in the output rather
    // than expect them at fixed times: 10 ms blocks, each loud (the tone), silent, or in between (a buffer edge).
    const std::size_t block =
        static_cast<std::size_t>(backend_->deviceRate()) * static_cast<std::size_t>(backend_->deviceChannels()) / 100;
    const std::vector<float> out = CloseAndReadOutput();
    std::string shape;
    for (std::size_t from = 0; from + block <= out.size(); from += block) {
        const double rms = Rms(out, from, from + block);
        shape += rms > 0.2 ? 'L' : rms < 1e-5 ? '_' : '~';
    }
    const std::size_t silentFrom = shape.find("____________________");  // 0.2 s of silence
    ASSERT_NE(silentFrom, std::string::npos) << "music kept sounding at volume 0: " << shape;
    EXPECT_NE(shape.substr(0, silentFrom).find("LLLLL"), std::string::npos) << "no music before muting: " << shape;
    EXPECT_NE(shape.find("LLLLL", silentFrom), std::string::npos) << "volume 1 did not bring the music back: " << shape;
}

TEST_F(Mixer, StopEndsOnlyThatSourcesVoicesAndStopClipSparesOneShots) {
    const AudioClip longShot = Tone("Win", 3.0f);
    const AudioClip music = Tone("Music", 2.0f, 220);
    backend_->PlayOneShot(1, longShot);
    backend_->PlayOneShot(1, longShot);
    backend_->Play(2, music, true);
    backend_->PlayOneShot(2, longShot);
    ASSERT_EQ(backend_->VoiceCount(1), 2);
    ASSERT_EQ(backend_->VoiceCount(2), 2);

    backend_->Stop(1);
    EXPECT_FALSE(backend_->IsPlaying(1)) << "a one-shot rang on after Stop";
    EXPECT_EQ(backend_->VoiceCount(2), 2) << "stopping one source cut another";
    EXPECT_TRUE(backend_->IsClipPlaying(2));

    backend_->StopClip(2);
    EXPECT_FALSE(backend_->IsClipPlaying(2));
    EXPECT_TRUE(backend_->IsPlaying(2)) << "StopClip cut the source's one-shot too";
    EXPECT_EQ(backend_->VoiceCount(2), 1);
}

TEST_F(Mixer, PlayReplacesTheSourcesOwnVoiceAndKeepsItsOneShots) {
    const AudioClip calm = Tone("MergeMusic", 2.0f, 220);
    const AudioClip battle = Tone("WarMusic", 2.0f, 330);
    const AudioClip shot = Tone("Shoot", 2.0f, 880);
    backend_->PlayOneShot(1, shot);
    backend_->Play(1, calm, true);
    backend_->Play(1, battle, true);
    EXPECT_EQ(backend_->VoiceCount(1), 2) << "the old music still plays under the new one, or the one-shot was cut";
    EXPECT_TRUE(backend_->IsClipPlaying(1));
}

TEST_F(Mixer, ManyOverlappingOneShotsEachGetAChannelAndShareOneConversion) {
    const AudioClip shoot = Tone("Shoot", 2.0f);
    constexpr int kVolley = 40;  // more than the first pool of channels: a whole army firing at once
    for (int i = 0; i < kVolley; ++i) backend_->PlayOneShot(7, shoot);
    EXPECT_EQ(backend_->VoiceCount(7), kVolley);
    EXPECT_GE(backend_->channelCount(), kVolley);
    EXPECT_EQ(backend_->conversionCount(), 1u) << "the clip was converted again for every play";
}

TEST_F(Mixer, OneShotEndsByItselfAndAMusicLoopDoesNot) {
    const AudioClip blip = Tone("Blip", 0.05f);
    backend_->PlayOneShot(3, blip);
    backend_->Play(4, blip, true);
    backend_->Play(5, blip, false);
    Pump(0.4);
    EXPECT_FALSE(backend_->IsPlaying(3)) << "a finished one-shot still counts as playing";
    EXPECT_TRUE(backend_->IsClipPlaying(4)) << "a looping clip stopped at its end";
    EXPECT_FALSE(backend_->IsClipPlaying(5)) << "a clip played once is still playing";
}

TEST_F(Mixer, EmptyAndOddClipsPlayNothingAndBreakNothing) {
    const AudioClip empty("Empty", std::vector<float>{});
    std::vector<float> wild(4410, std::numeric_limits<float>::quiet_NaN());
    wild[0] = 40.0f;
    const AudioClip broken("Broken", std::move(wild));
    const AudioClip stereo22k("Stereo", std::vector<float>(22050 * 2, 0.25f), 2, 22050);
    backend_->PlayOneShot(1, empty);
    backend_->Play(2, empty, true);
    EXPECT_FALSE(backend_->IsPlaying(1));
    EXPECT_FALSE(backend_->IsPlaying(2));
    backend_->PlayOneShot(3, broken);
    backend_->PlayOneShot(3, stereo22k);
    EXPECT_EQ(backend_->VoiceCount(3), 2) << "a clip in another format or with bad samples did not play";
}

TEST_F(Mixer, ASecondBackendCannotTakeTheDeviceFromTheFirst) {
    std::string error;
    EXPECT_EQ(SdlMixerBackend::Open(error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
    const AudioClip tone = Tone("Tone", 1.0f);
    backend_->PlayOneShot(1, tone);
    EXPECT_TRUE(backend_->IsPlaying(1)) << "the failed open closed the device under the first backend";
}

}  // namespace
