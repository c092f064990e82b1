/*
 * Drives audio sources, clips and the global Audio state against a backend that records instead of
 * making sound. A test starts voices through a source, moves time on with Audio::Update, then asks
 * the recorder two kinds of question: which starts were ever made, and which voices sound now.
 * Audio is static and shared by the whole process, so the fixture resets it around each test.
 * Sources are given clips by address, so each test declares its clips ahead of its sources and
 * they are destroyed after them. The AudioClipTest cases check clips alone and need no fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using engine::RecordingAudioBackend;

namespace {

// Voices end by the time handed to Audio::Update, so tests count these steps and never wait on a
// real clock.
constexpr float kFrame = 1.0f / 60.0f;

// A silent clip of `seconds` at 44100 Hz.
AudioClip Clip(std::string name, float seconds, int channels = 1) {
    // Rounds to the nearest frame. A frame holds one sample per channel, so 0.5 s is 22050 frames,
    // stored as 22050 samples in mono and 44100 in stereo.
    const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate + 0.5f);
    return AudioClip(std::move(name), std::vector<float>(frames * channels, 0.0f), channels);
}

// Resetting before and after keeps volume, voices and started clips from leaking into or out of a
// test.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { Audio::ResetForTests(); }
    void TearDown() override { Audio::ResetForTests(); }

    static RecordingAudioBackend& Recorder() {
        // Looked up on each call, because SetBackend can replace the backend and a reference kept
        // from before would then dangle.
        RecordingAudioBackend* r = Audio::Recording();
        EXPECT_NE(r, nullptr);
        return *r;
    }
    static void Advance(int frames) {
        for (int i = 0; i < frames; ++i) Audio::Update(kFrame);
    }
};

TEST_F(AudioTest, TwoOneShotsInOneFrameAreTwoOverlappingVoices) {
    const AudioClip shoot = Clip("Shoot", 0.3f);
    AudioSource effects("Effects");
    effects.PlayOneShot(shoot);
    effects.PlayOneShot(shoot);

    const auto& starts = Recorder().starts();
    ASSERT_EQ(starts.size(), 2u);
    for (const auto& s : starts) {
        EXPECT_EQ(s.source, effects.id());
        EXPECT_EQ(s.clip, "Shoot");
        EXPECT_TRUE(s.oneShot);
    }
    EXPECT_LT(starts[0].sequence, starts[1].sequence);
    // Both voices must sound at once; the start list alone would look the same if the second had
    // cut off the first.
    EXPECT_EQ(Recorder().OneShotCount(effects.id()), 2) << "the second one-shot replaced the first";
    EXPECT_EQ(Audio::TakeStartedClips(), (std::vector<std::string>{"Shoot", "Shoot"}));
}

TEST_F(AudioTest, AOneShotsPanReachesTheBackendClampedAndTheCentreIsTheDefault) {
    const AudioClip shoot = Clip("Shoot", 0.3f);
    AudioSource effects("Effects");
    const float pans[] = {-0.4f, 3.0f, -2.0f, std::nanf("")};
    // One entry longer than pans: the first is the start without a pan, so pans[i] matches
    // expected[i + 1]. 3 clamps to 1 and -2 to -1, while NaN, which an ordinary clamp lets
    // through, has to become the centre.
    const float expected[] = {0.0f, -0.4f, 1.0f, -1.0f, 0.0f};
    effects.PlayOneShot(shoot);
    for (const float pan : pans) effects.PlayOneShot(shoot, pan);
    ASSERT_EQ(Recorder().starts().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(Recorder().starts()[i].pan, expected[i]) << "start " << i;
}

TEST_F(AudioTest, StopEndsTheSourcesOneShotsButNotAnotherSourcesMusic) {
    const AudioClip win = Clip("Win", 2.0f);
    const AudioClip merge = Clip("Merge", 10.0f);
    AudioSource effects("Effects");
    AudioSource music("Music");
    music.SetClip(&merge);
    music.SetLoop(true);
    music.Play();
    effects.PlayOneShot(win);
    // Two one-shots, so that a Stop ending only the latest voice would fail.
    effects.PlayOneShot(win);
    Advance(1);
    ASSERT_TRUE(effects.isPlaying());

    effects.Stop();
    EXPECT_FALSE(effects.isPlaying()) << "a one-shot still rings after Stop";
    EXPECT_EQ(Recorder().VoiceCount(effects.id()), 0);
    EXPECT_TRUE(music.isPlaying()) << "stopping the effects stopped the music";
    EXPECT_EQ(Audio::CurrentMusic(music), "Merge");
}

TEST_F(AudioTest, StopEndsTheSourcesOwnClipAndItsOneShotsTogether) {
    const AudioClip war = Clip("War", 5.0f);
    const AudioClip coin = Clip("Coin", 1.0f);
    AudioSource source("Music");
    source.SetClip(&war);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(coin);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    // isPlaying covers the clip and the one-shots, isClipPlaying the clip alone. Both are checked,
    // as either kind of voice could survive on its own.
    EXPECT_FALSE(source.isClipPlaying());
    EXPECT_EQ(Audio::CurrentMusic(source), "");
}

TEST_F(AudioTest, VolumeZeroIsForwardedToTheBackendAndRecordedWithEachStart) {
    const AudioClip buy = Clip("Buy", 0.2f);
    AudioSource effects("Effects");
    effects.PlayOneShot(buy);
    Audio::SetVolume(0);
    EXPECT_EQ(Audio::Volume(), 0);
    EXPECT_EQ(Recorder().masterVolume(), 0) << "the backend was not told about the mute";
    effects.PlayOneShot(buy);
    // Muting does not skip a start: the second one-shot is still recorded, only with volume 0.
    ASSERT_EQ(Recorder().starts().size(), 2u);
    EXPECT_EQ(Recorder().starts()[0].volume, 1);
    EXPECT_EQ(Recorder().starts()[1].volume, 0);

    // A backend installed later gets the current volume too.
    Audio::SetBackend(std::make_unique<RecordingAudioBackend>());
    // Recorder() now returns the new backend. SetVolume has not been called since it was
    // installed, so the 0 was passed on by the installation itself.
    EXPECT_EQ(Recorder().masterVolume(), 0);
    Audio::SetVolume(1);
    EXPECT_EQ(Recorder().masterVolume(), 1);
}

struct VolumeCase {
    float requested;
    float expected;
};

class VolumeClampTest : public AudioTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeClampTest, VolumeIsClampedToZeroOne) {
    Audio::SetVolume(GetParam().requested);
    // Checked on both sides, because the backend must receive the clamped value and not the
    // requested one.
    EXPECT_EQ(Audio::Volume(), GetParam().expected);
    EXPECT_EQ(Recorder().masterVolume(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, VolumeClampTest,
                         ::testing::Values(VolumeCase{-1, 0}, VolumeCase{0.5f, 0.5f}, VolumeCase{3, 1}));

struct DurationCase {
    const char* name;
    float seconds;
    int channels;
    int framesStillPlaying;  // frames of 1/60 s after which it still plays; one more and it has ended
};

class OneShotDurationTest : public AudioTest, public ::testing::WithParamInterface<DurationCase> {};

// Half a second is 30 frames: it still plays after 29 and has ended after 30, so rounding in the
// summed steps must not delay the end by a frame. A clip of 1.5 frames plays after 1 and has ended
// after 2. The stereo row has twice the samples and must last no longer than the mono one.
TEST_P(OneShotDurationTest, AOneShotPlaysForItsClipsDurationThenStops) {
    const DurationCase& c = GetParam();
    const AudioClip clip = Clip("Hit", c.seconds, c.channels);
    AudioSource effects("Effects");
    effects.PlayOneShot(clip);
    EXPECT_TRUE(effects.isPlaying());
    Advance(c.framesStillPlaying);
    EXPECT_TRUE(effects.isPlaying()) << "ended early";
    Advance(1);
    EXPECT_FALSE(effects.isPlaying()) << "still playing after its duration";
}

INSTANTIATE_TEST_SUITE_P(Cases, OneShotDurationTest,
                         ::testing::Values(DurationCase{"HalfSecondMono", 0.5f, 1, 29},
                                           DurationCase{"HalfSecondStereo", 0.5f, 2, 29},
                                           DurationCase{"OneAndAHalfFrames", 1.5f / 60.0f, 1, 1},
                                           DurationCase{"TwoSeconds", 2.0f, 1, 119}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AudioTest, OverlappingOneShotsEndOneByOne) {
    const AudioClip shortClip = Clip("Stab", 0.1f);
    const AudioClip longClip = Clip("Lose", 1.0f);
    AudioSource effects("Effects");
    effects.PlayOneShot(longClip);
    effects.PlayOneShot(shortClip);
    // 10 frames are about 0.17 s, beyond the short clip but well within the long one. The short
    // one started last, so voices have to end by their own length and not by age.
    Advance(10);  // past 0.1 s
    EXPECT_EQ(Recorder().OneShotCount(effects.id()), 1);
    EXPECT_EQ(Recorder().PlayingClips(effects.id()), std::vector<std::string>{"Lose"});
}

TEST_F(AudioTest, ALoopingClipPlaysUntilStopped) {
    const AudioClip merge = Clip("Merge", 0.5f);
    AudioSource music("Music");
    music.SetClip(&merge);
    music.SetLoop(true);
    music.Play();
    // 10 s, or twenty rounds of the half-second clip.
    Advance(600);
    EXPECT_TRUE(music.isClipPlaying());
    EXPECT_EQ(Audio::CurrentMusic(music), "Merge");
    music.Stop();
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioTest, ANonLoopingClipEndsAndPlayRestartsItFromTheBeginning) {
    const AudioClip jingle = Clip("Jingle", 1.0f);
    AudioSource source("Music");
    source.SetClip(&jingle);
    source.Play();
    Advance(54);  // 0.9 s
    // Play on a clip that is already playing starts it over. Without that, it would have ended 6
    // frames later.
    source.Play();
    Advance(30);  // 1.4 s since the first start, 0.5 s since the restart
    EXPECT_TRUE(source.isClipPlaying()) << "Play did not restart the clip";
    // 61 frames since the restart, just past the clip's one second.
    Advance(31);
    EXPECT_FALSE(source.isClipPlaying());
    EXPECT_EQ(Audio::CurrentMusic(source), "");
    // The restart counts as a start of its own.
    ASSERT_EQ(Recorder().starts().size(), 2u);
    EXPECT_FALSE(Recorder().starts()[1].oneShot);
    EXPECT_FALSE(Recorder().starts()[1].loop);
}

TEST_F(AudioTest, ChangingTheClipStopsTheOldClipButNotTheOneShots) {
    const AudioClip merge = Clip("Merge", 10.0f);
    const AudioClip war = Clip("War", 10.0f);
    const AudioClip chime = Clip("Chime", 1.0f);
    AudioSource music("Music");
    music.SetLoop(true);
    music.SetClip(&merge);
    music.Play();
    music.PlayOneShot(chime);
    // Setting a clip silences the old one but does not start the new one; that takes the Play
    // below.
    music.SetClip(&war);
    EXPECT_FALSE(music.isClipPlaying()) << "the old clip plays on under the new one";
    EXPECT_EQ(Recorder().OneShotCount(music.id()), 1);
    music.Play();
    EXPECT_EQ(Audio::CurrentMusic(music), "War");
    // The source's own clip is listed ahead of its one-shots, although the chime started first.
    EXPECT_EQ(Recorder().PlayingClips(music.id()), (std::vector<std::string>{"War", "Chime"}));
}

TEST_F(AudioTest, PlayWithoutAClipPlaysNothing) {
    AudioSource source("Music");
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(Recorder().starts().empty());
}

TEST_F(AudioTest, StartedClipsNameOnlyOneShotsInOrderAndAreDrained) {
    const AudioClip shoot = Clip("Shoot", 0.2f);
    const AudioClip buy = Clip("Buy", 0.2f);
    const AudioClip merge = Clip("Merge", 5.0f);
    AudioSource effects("Effects");
    AudioSource music("Music");
    music.SetClip(&merge);
    // The music starts before both one-shots, yet must be missing from the list below, which
    // carries one-shots only.
    music.Play();
    effects.PlayOneShot(buy);
    effects.PlayOneShot(shoot);
    EXPECT_EQ(Audio::TakeStartedClips(), (std::vector<std::string>{"Buy", "Shoot"}));
    EXPECT_TRUE(Audio::TakeStartedClips().empty());
}

TEST_F(AudioTest, DestroyingASourceStopsItsVoices) {
    const AudioClip merge = Clip("Merge", 5.0f);
    engine::AudioSourceId id = 0;
    {
        AudioSource music("Music");
        // The id is kept because the source is gone by the time of the check, and the recorder
        // looks voices up by id. The looping clip would otherwise play for ever.
        id = music.id();
        music.SetClip(&merge);
        music.SetLoop(true);
        music.Play();
        music.PlayOneShot(merge);
    }
    EXPECT_FALSE(Recorder().IsPlaying(id));
}

TEST_F(AudioTest, SourcesHaveDistinctNonZeroIds) {
    AudioSource a("A");
    AudioSource b("B");
    // No source may own 0, which leaves it free as the starting value for an id, as in the test
    // above.
    EXPECT_NE(a.id(), 0u);
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(a.name(), "A");
}

TEST(AudioClipTest, DurationCountsFramesNotSamples) {
    // 88200 samples over two channels are 44100 frames, one second; counting samples would give
    // two.
    const AudioClip stereo("Stereo", std::vector<float>(2 * 44100, 0.0f), 2);
    EXPECT_EQ(stereo.frames(), 44100u);
    EXPECT_FLOAT_EQ(stereo.duration(), 1.0f);
    const AudioClip mono("Mono", std::vector<float>(22050, 0.0f));
    EXPECT_FLOAT_EQ(mono.duration(), 0.5f);
    EXPECT_EQ(mono.sampleRate(), 44100);
    EXPECT_EQ(mono.channels(), 1);
}

// Reading divides by 32768, so 16384 becomes 0.5 and -32768 exactly -1. Writing clamps to -1..1,
// scales by 32767 and rounds: -2 becomes -32767, and 0.5 gives 16383.5, rounded to 16384.
TEST(AudioClipTest, Int16SamplesConvertBothWays) {
    const AudioClip clip("Pcm", std::vector<std::int16_t>{0, 16384, -32768, 32767});
    ASSERT_EQ(clip.samples().size(), 4u);
    EXPECT_FLOAT_EQ(clip.samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip.samples()[2], -1.0f);
    const AudioClip loud("Loud", std::vector<float>{2.0f, -2.0f, 0.5f});
    EXPECT_EQ(loud.ToInt16(), (std::vector<std::int16_t>{32767, -32767, 16384}));
}

TEST(AudioClipTest, BadShapesAreRejected) {
    // Six samples divide evenly by three, so it is the channel count itself that is refused. The
    // next case has a valid count but one and a half frames.
    EXPECT_THROW(AudioClip("ThreeChannels", std::vector<float>(6, 0.0f), 3), std::invalid_argument);
    EXPECT_THROW(AudioClip("HalfFrame", std::vector<float>(3, 0.0f), 2), std::invalid_argument);
    EXPECT_THROW(AudioClip("NoRate", std::vector<float>(2, 0.0f), 1, 0), std::invalid_argument);
}

// The id stands for one clip object, not for its content: a copy with equal samples gets a new
// one, while a move carries the id along and leaves the source with a different one.
TEST(AudioClipTest, ACopyIsANewClipAndAMoveKeepsTheId) {
    AudioClip original("Coin", std::vector<float>(10, 0.1f));
    const std::uint64_t id = original.id();
    const AudioClip copy = original;
    EXPECT_NE(copy.id(), id);
    EXPECT_EQ(copy.samples(), original.samples());
    const AudioClip moved = std::move(original);
    EXPECT_EQ(moved.id(), id);
    EXPECT_NE(original.id(), id);  // NOLINT(bugprone-use-after-move): the moved-from state is specified
}

}  // namespace
