// Sound effects and music: which clip an effect request plays, overlapping one-shots, and when the music and the
// effects stop.
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/StereoPan.h"
#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "game/core/SoundPlace.h"
#include "game/flow/FlowTestSupport.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/DefaultMusicManager.h"

namespace {

/// A silent clip one second long, so a voice started from it is still playing a few frames later.
engine::AudioClip Clip(const std::string& name) {
    return engine::AudioClip(name, std::vector<float>(engine::AudioClip::kSampleRate, 0.0f));
}

// Each test raises a cue on the bus. The two components built here answer it by starting or
// stopping voices on the two sources below, and the checks read the result from the recording
// backend or from the sources themselves.
class AudioTest : public flowtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // With looping on, the one-second clip does not run out by itself, so a silent music
        // source means something stopped it.
        musicSource.SetLoop(true);
        // The names carry the slot number, so a recorded start tells which table entry was used.
        // All eight clips exist before their addresses are taken below.
        for (int slot = 0; slot < 8; ++slot) effectClips.push_back(Clip("slot" + std::to_string(slot)));
        Build("Audio", [&](engine::Scene& s, engine::Transform& root) {
            auto& effects = s.CreateGameObject("AudioManager", &root).AddComponent<AudioManager>();
            // The bound is the component's own table size, which must not exceed the eight clips
            // made above.
            for (std::size_t slot = 0; slot < effects.effects.size(); ++slot) effects.effects[slot] = &effectClips[slot];
            effects.source = &effectsSource;
            auto& music = s.CreateGameObject("DefaultMusicManager", &root).AddComponent<DefaultMusicManager>();
            // The order matters: the cue test expects Merge to play the first entry and War the
            // second.
            music.effects = {&setupMusic, &battleMusic};
            music.source = &musicSource;
        });
    }

    /// Clip names of the one-shots started on the effects source, oldest first.
    std::vector<std::string> EffectsStarted() const {
        std::vector<std::string> names;
        // The backend lists starts, not voices still sounding, so a one-shot that has since been
        // cut still counts. Filtering by source id and by the one-shot flag keeps music out of the
        // list.
        for (const auto& start : engine::Audio::Recording()->starts())
            if (start.source == effectsSource.id() && start.oneShot) names.push_back(start.clip);
        return names;
    }

    std::string Music() const { return engine::Audio::CurrentMusic(musicSource); }

    std::deque<engine::AudioClip> effectClips;  // a deque: the components keep pointers into it
    // Members are destroyed in reverse order of declaration, so both sources go before the clips
    // they were given.
    engine::AudioClip setupMusic = Clip("setup");
    engine::AudioClip battleMusic = Clip("battle");
    engine::AudioSource effectsSource{"Effects"};
    engine::AudioSource musicSource{"Music"};
};

struct EffectSlot {
    const char* name;
    SoundEffects effect;
    // A list rather than one name, so that a row can also expect no start at all.
    std::vector<std::string> played;
};

// googletest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const EffectSlot& c, std::ostream* os) { *os << c.name; }

class EffectSlotTest : public AudioTest, public ::testing::WithParamInterface<EffectSlot> {};

TEST_P(EffectSlotTest, EffectPlaysTheClipOfItsSlotOnce) {
    BusSystem::CallSoundPlay(GetParam().effect);
    EXPECT_EQ(EffectsStarted(), GetParam().played);
}

// Most rows match the table index, as Merge expects effects[2], named slot2. The last row casts 8,
// one past the last filled slot 7, and must start nothing.
INSTANTIATE_TEST_SUITE_P(
    Effects, EffectSlotTest,
    ::testing::Values(EffectSlot{"Shoot", SoundEffects::Shoot, {"slot0"}},
                      EffectSlot{"TakeDamage", SoundEffects::TakeDamage, {"slot1"}},
                      EffectSlot{"Merge", SoundEffects::Merge, {"slot2"}},
                      EffectSlot{"Buy", SoundEffects::Buy, {"slot3"}},
                      EffectSlot{"ArrowStab", SoundEffects::ArrowStab, {"slot4"}},
                      // The outcome jingles sit the other way round in the clip table.
                      EffectSlot{"Lose", SoundEffects::Lose, {"slot6"}},
                      EffectSlot{"Win", SoundEffects::Win, {"slot5"}},
                      EffectSlot{"Refusal", SoundEffects::Refusal, {"slot7"}},
                      EffectSlot{"OutsideTheEnum", static_cast<SoundEffects>(8), {}}),
    [](const ::testing::TestParamInfo<EffectSlot>& row) { return std::string(row.param.name); });

TEST_F(AudioTest, TwoShotsInOneFrameRingTogether) {
    BusSystem::CallSoundPlay(SoundEffects::Shoot);
    BusSystem::CallSoundPlay(SoundEffects::Shoot);
    // The clips last a second, so after one frame both voices are still live; a count of 1 would
    // mean the second shot replaced the first.
    Frames(1);
    EXPECT_EQ(engine::Audio::Recording()->OneShotCount(effectsSource.id()), 2);
}

TEST_F(AudioTest, AnEffectWithAPlaceSoundsFromItsSideOfTheScreenAndTheRestFromTheMiddle) {
    // A width of 1080 puts the middle column at 540. If a point 1 m to the right landed at pixel
    // 640, the edge below would be 1 / (640 / 540 - 1) = 5.4 m, and 5.4 m at 100 pixels each
    // reaches 1080.
    engine::Screen::SetSize(1080, 1920);
    engine::Scene view;
    engine::Camera& camera = view.CreateGameObject("Main Camera").AddComponent<engine::Camera>();
    // The world x of the screen's right edge 10 m in front of the camera.
    const float edge = 1.0f / (camera.WorldToScreenPoint({1, 0, 10}).x / 540.0f - 1.0f);

    SoundPlace::Play(SoundEffects::Shoot, {edge, 0, 10});
    SoundPlace::Play(SoundEffects::TakeDamage, {-edge, 0, 10});
    BusSystem::CallSoundPlay(SoundEffects::Win);
    // Same x as the first shot but behind the camera, so a pan worked out from x alone would
    // wrongly come out at the right edge.
    SoundPlace::Play(SoundEffects::ArrowStab, {edge, 0, -10});
    std::vector<float> pans;
    for (const auto& start : engine::Audio::Recording()->starts())
        if (start.source == effectsSource.id() && start.oneShot) pans.push_back(start.pan);
    // An assertion that stops the test, because the checks below index the list. The pans stand in
    // the order of the four calls.
    ASSERT_EQ(pans.size(), 4u);
    EXPECT_NEAR(pans[0], engine::kPanSpread, 1e-3f) << "a shot at the right edge";
    EXPECT_NEAR(pans[1], -engine::kPanSpread, 1e-3f) << "a hit at the left edge";
    EXPECT_EQ(pans[2], 0.0f) << "the outcome has no place";
    EXPECT_EQ(pans[3], 0.0f) << "behind the camera: the middle";
    EXPECT_EQ(SoundPlace::Of(SoundEffects::Shoot), std::nullopt) << "the place ends with its raise";
}

TEST_F(AudioTest, LevelStartCutsRingingEffectsButNotTheMusic) {
    BusSystem::CallDefaultMusicChange(DefaultMusic::Merge);
    BusSystem::CallSoundPlay(SoundEffects::Win);
    // Without this check the test could pass on an effect that never started.
    ASSERT_TRUE(effectsSource.isPlaying());

    BusSystem::CallNewLevelStart();

    EXPECT_FALSE(effectsSource.isPlaying());
    EXPECT_EQ(Music(), "setup");
}

TEST_F(AudioTest, MusicCuesPlayTheirTrackAndUnknownCuesChangeNothing) {
    BusSystem::CallDefaultMusicChange(DefaultMusic::Merge);
    EXPECT_EQ(Music(), "setup");
    BusSystem::CallDefaultMusicChange(DefaultMusic::War);
    EXPECT_EQ(Music(), "battle");
    // The music table has two entries, 0 and 1, so 2 names no track. The battle music must stay
    // current rather than stop.
    BusSystem::CallDefaultMusicChange(static_cast<DefaultMusic>(2));
    EXPECT_EQ(Music(), "battle");
}

class LevelDoneMusicTest : public AudioTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LevelDoneMusicTest, LevelEndSilencesTheMusicAndTheNextLoadStartsItAgain) {
    BusSystem::CallDefaultMusicChange(DefaultMusic::War);
    // The jingle starts before the level-done call, so its survival shows that the call stops the
    // music source alone.
    BusSystem::CallSoundPlay(GetParam() ? SoundEffects::Win : SoundEffects::Lose);

    BusSystem::CallLevelDone(GetParam());
    EXPECT_FALSE(musicSource.isPlaying());
    EXPECT_TRUE(effectsSource.isPlaying()) << "the outcome jingle rings on over the silence";

    // No music cue is raised in between, so the track that returns has to be the one played last,
    // not the first in the table.
    BusSystem::CallNewLevelLoad();
    EXPECT_EQ(Music(), "battle");
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LevelDoneMusicTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& row) { return row.param ? "Win" : "Loss"; });

}  // namespace
