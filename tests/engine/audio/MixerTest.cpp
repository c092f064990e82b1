/*
 * Plays generated tones through the SDL mixer backend on SDL's disk driver, then checks what the
 * backend reports and, in the volume and pan tests, the sound that came out. Those two let the
 * device mix in real time with Pump, close it with CloseAndReadOutput and measure the samples left
 * in the file. The fixture opens a fresh backend for each test, or skips the test if none opens.
 * Closing the device leaves backend_ null, so a test has to open another before it plays again.
 */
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

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/MixerTestSupport.h"

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using engine::SdlMixerBackend;

namespace {

using audiotest::MixerTest;
using audiotest::Tone;

TEST_F(MixerTest, VolumeZeroMutesMusicAlreadyPlayingAndOneRestoresIt) {
    const AudioClip loop = Tone("Loop", 1.0f);
    // Looped because the three Pump calls add up to the tone's whole second; played once, it could
    // end by itself and look like a mute.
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
    // The block size is worked out before this call because closing the device destroys the
    // backend that knows the rate. At 44100 Hz in stereo a block is 882 samples.
    const std::vector<float> out = CloseAndReadOutput();
    std::string shape;
    for (std::size_t from = 0; from + block <= out.size(); from += block) {
        const double rms = Rms(out, from, from + block);
        // A sine of amplitude 0.5 has an RMS of about 0.35, so 0.2 leaves room below it. The
        // silent limit lies under one 16-bit step (about 3e-5), so a block passes only if nearly
        // all its samples are exactly zero.
        shape += rms > 0.2 ? 'L' : rms < 1e-5 ? '_' : '~';
    }
    // Twenty blocks are half of the 0.4 s spent at volume 0, which leaves slack for buffers still
    // holding the tone.
    const std::size_t silentFrom = shape.find("____________________");  // 0.2 s of silence
    ASSERT_NE(silentFrom, std::string::npos) << "music kept sounding at volume 0: " << shape;
    EXPECT_NE(shape.substr(0, silentFrom).find("LLLLL"), std::string::npos) << "no music before muting: " << shape;
    EXPECT_NE(shape.find("LLLLL", silentFrom), std::string::npos) << "volume 1 did not bring the music back: " << shape;
}

TEST_F(MixerTest, StopEndsOnlyThatSourcesVoicesAndStopClipSparesOneShots) {
    const AudioClip longShot = Tone("Win", 3.0f);
    const AudioClip music = Tone("Music", 2.0f, 220);
    backend_->PlayOneShot(1, longShot);
    backend_->PlayOneShot(1, longShot);
    backend_->Play(2, music, true);
    backend_->PlayOneShot(2, longShot);
    // Source 1 holds two one-shots, source 2 its looping clip and a one-shot. The clips last 2 s
    // or more, so no voice runs out before the checks.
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

TEST_F(MixerTest, PlayReplacesTheSourcesOwnVoiceAndKeepsItsOneShots) {
    const AudioClip calm = Tone("MergeMusic", 2.0f, 220);
    const AudioClip battle = Tone("WarMusic", 2.0f, 330);
    const AudioClip shot = Tone("Shoot", 2.0f, 880);
    backend_->PlayOneShot(1, shot);
    backend_->Play(1, calm, true);
    backend_->Play(1, battle, true);
    // The expected two are the one-shot and the battle music: 3 would mean calm survived, 1 that
    // the shot was lost.
    EXPECT_EQ(backend_->VoiceCount(1), 2) << "the old music still plays under the new one, or the one-shot was cut";
    EXPECT_TRUE(backend_->IsClipPlaying(1));
}

TEST_F(MixerTest, ManyOverlappingOneShotsEachGetAChannelAndShareOneConversion) {
    const AudioClip shoot = Tone("Shoot", 2.0f);
    constexpr int kVolley = 40;  // more than the first pool of channels: a whole army firing at once
    for (int i = 0; i < kVolley; ++i) backend_->PlayOneShot(7, shoot);
    EXPECT_EQ(backend_->VoiceCount(7), kVolley);
    EXPECT_GE(backend_->channelCount(), kVolley);
    EXPECT_EQ(backend_->conversionCount(), 1u) << "the clip was converted again for every play";
}

TEST_F(MixerTest, OneShotEndsByItselfAndAMusicLoopDoesNot) {
    const AudioClip blip = Tone("Blip", 0.05f);
    backend_->PlayOneShot(3, blip);
    backend_->Play(4, blip, true);
    backend_->Play(5, blip, false);
    // Eight times the length of the blip, so the voices that should end have done so even if the
    // device lags.
    Pump(0.4);
    EXPECT_FALSE(backend_->IsPlaying(3)) << "a finished one-shot still counts as playing";
    EXPECT_TRUE(backend_->IsClipPlaying(4)) << "a looping clip stopped at its end";
    EXPECT_FALSE(backend_->IsClipPlaying(5)) << "a clip played once is still playing";
}

TEST_F(MixerTest, EmptyAndOddClipsPlayNothingAndBreakNothing) {
    const AudioClip empty("Empty", std::vector<float>{});
    // NaN samples and one far outside [-1, 1]: the clip must still take a voice, unlike the empty
    // ones, which take none.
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

TEST_F(MixerTest, ASecondBackendCannotTakeTheDeviceFromTheFirst) {
    // The fixture's backend holds the device at this point, so Open must return null and give its
    // reason in a single line.
    std::string error;
    EXPECT_EQ(SdlMixerBackend::Open(error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
    const AudioClip tone = Tone("Tone", 1.0f);
    backend_->PlayOneShot(1, tone);
    EXPECT_TRUE(backend_->IsPlaying(1)) << "the failed open closed the device under the first backend";
}

}  // namespace

namespace {

using audiotest::MixerTest;
using audiotest::Tone;

// The loudness of each side of the stereo output.
struct Sides {
    double left = 0, right = 0;
};
// Takes interleaved left and right samples and returns the root of each side's summed squares. It
// is not divided by the length, so the values grow with the recording and serve mainly to compare
// the sides.
Sides SidesOf(const std::vector<float>& out) {
    double l = 0, r = 0;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        l += static_cast<double>(out[i]) * out[i];
        r += static_cast<double>(out[i + 1]) * out[i + 1];
    }
    return {std::sqrt(l), std::sqrt(r)};
}

TEST_F(MixerTest, APannedOneShotSoundsOnItsSideAndTheCentreOnBoth) {
    if (backend_->deviceChannels() < 2) GTEST_SKIP() << "the device is mono";
    // A pan of 0.5 expects the right side twice as loud, as when the left is halved and the right
    // kept whole. A pan of 7 must sound like 1, hard right. There the ratio would divide by almost
    // nothing, so a negative value selects a check of left against right instead.
    const struct {
        float pan;
        double rightOverLeft;  // expected ratio, within 10 %
    } cases[] = {{-1.0f, 0.0}, {0.0f, 1.0}, {1.0f, -1.0}, {0.5f, 2.0}, {7.0f, -1.0}};  // -1: left silent
    const AudioClip tone = Tone("Shoot", 0.3f);
    for (const auto& c : cases) {
        SCOPED_TRACE("pan " + std::to_string(c.pan));
        // The first case uses the fixture's backend; each later one finds it null, since reading
        // the output closed it.
        if (!backend_) {
            std::string error;
            backend_ = SdlMixerBackend::Open(error);
            ASSERT_NE(backend_, nullptr) << error;
        }
        backend_->PlayOneShot(1, tone, c.pan);
        Pump(0.4);
        const Sides s = SidesOf(CloseAndReadOutput());
        // Comes before the ratios, which mean nothing if both sides are close to silent.
        ASSERT_GT(s.left + s.right, 1.0) << "nothing sounded";
        if (c.rightOverLeft < 0)
            EXPECT_LT(s.left, 0.01 * s.right);
        else if (c.rightOverLeft == 0)
            EXPECT_LT(s.right, 0.01 * s.left);
        else
            EXPECT_NEAR(s.right / s.left, c.rightOverLeft, 0.1 * c.rightOverLeft);
    }
}

// The gain of one-shots follows what sounds: full alone, shared in a crowd, and back up once the crowd has ended.
TEST_F(MixerTest, OneShotsShareTheRoomAndGetItBackWhenOthersEnd) {
    const AudioClip shot = Tone("Shoot", 0.15f, 440, 0.5f);
    backend_->PlayOneShot(1, shot);
    EXPECT_FLOAT_EQ(backend_->oneShotGain(), 1.0f) << "a lone shot was turned down";
    for (int i = 0; i < 9; ++i) backend_->PlayOneShot(1, shot);
    // Ten equal tones of amplitude 0.5 add up to 5 in phase, so this bound and the next keep the
    // gain between 0.18 and 0.2.
    EXPECT_LT(backend_->oneShotGain() * 10 * 0.5f, 1.0f) << "ten shots in phase would clip";
    EXPECT_GT(backend_->oneShotGain() * 10 * 0.5f, 0.9f) << "the crowd was turned down further than needed";
    // Outlasts the 0.15 s shots, so the next one plays alone again.
    Pump(0.4);
    const AudioClip lone = Tone("Shoot", 0.3f, 440, 0.5f);
    backend_->PlayOneShot(1, lone);
    EXPECT_FLOAT_EQ(backend_->oneShotGain(), 1.0f) << "the ended crowd still holds the room";
}

}  // namespace
