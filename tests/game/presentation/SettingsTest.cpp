// Sound and vibration settings: the switches, what a change does to the volume and the haptics, that it reaches
// disk at once, and what a restart restores.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Image.h"
#include "game/core/Constants.h"
#include "game/flow/FlowTestSupport.h"
#include "game/presentation/SettingSwitch.h"
#include "game/presentation/SettingsManager.h"

namespace {

/// Frames a 0.45 s icon fade needs, with one to spare for the frame in which it starts.
constexpr int kFadeFrames = 28;

// Compares channel by channel within 1e-4, because a faded colour is computed in floats and need
// not equal its target bit for bit. A failure names the channel by index, 0 for red up to 3 for
// alpha.
void ExpectColorNear(glm::vec4 actual, glm::vec4 expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "channel " << i;
}

/// The settings manager on an always-active object and both switches on a settings panel that starts hidden.
class SettingsTest : public flowtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The haptics state is static and outlives a test's scene, so without the reset a test
        // could start with the vibration another one had switched off.
        engine::Haptics::ResetForTests();
    }

    // Only builds the scene and runs no frame. The tests rely on that gap: they prepare or check
    // the volume and the haptics before the first Frames(1) lets the manager restore the settings.
    void Open() {
        Build("Settings", [&](engine::Scene& s, engine::Transform& root) {
            settings = &s.CreateGameObject("SettingsManager", &root).AddComponent<SettingsManager>();
            panel = &s.CreateGameObject("SettingsPanel", &root);
            sound = &AddSwitch(s, "SoundSwitch", SettingSwitch::SettingsType::Sound);
            vibration = &AddSwitch(s, "VibrationSwitch", SettingSwitch::SettingsType::Vibration);
            // The manager gets direct pointers to the switches, so a restored value can reach them
            // while their panel is hidden.
            settings->SoundSwitch = sound;
            settings->VibrationSwitch = vibration;
            panel->SetActive(false);
        });
    }

    // Parents the switch to the panel, so `panel` must already be set when this is called.
    SettingSwitch& AddSwitch(engine::Scene& s, const char* name, SettingSwitch::SettingsType type) {
        engine::GameObject& button = s.CreateGameObject(name, &panel->transform());
        auto& settingSwitch = button.AddComponent<SettingSwitch>();
        settingSwitch.Type = type;
        settingSwitch.Icon = &s.CreateGameObject("Icon", &button.transform()).AddComponent<engine::Image>();
        return settingSwitch;
    }

    /// Ends the run as a killed app would and starts a new one on the same save file.
    void Restart() {
        // The old scene goes first, so that none of its components is left to touch the audio, the
        // haptics or the store once they are reset. Nothing in this function asks for a save,
        // which makes a value that survives proof that it was written earlier.
        scene.reset();
        engine::Audio::ResetForTests();
        engine::Haptics::ResetForTests();
        OpenStore();
        scene = std::make_unique<engine::Scene>();
        // Also points `settings`, `panel`, `sound` and `vibration` at the new scene's objects.
        // Pointers taken before the restart are dangling.
        Open();
    }

    SettingsManager* settings = nullptr;
    engine::GameObject* panel = nullptr;
    SettingSwitch* sound = nullptr;
    SettingSwitch* vibration = nullptr;
};

TEST_F(SettingsTest, FreshInstallTurnsBothOnBeforeTheFirstFrame) {
    // Both start away from the expected result, so the checks below pass only if the restore
    // really sets the volume to 1 and turns the haptics on.
    engine::Audio::SetVolume(0.25f);
    engine::Haptics::SetEnabled(false);
    Open();
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Audio::Volume(), 1.0f);
    EXPECT_TRUE(engine::Haptics::Enabled());
    EXPECT_TRUE(sound->Value);
    EXPECT_TRUE(vibration->Value);
    EXPECT_TRUE(settings->IsSoundOn());
    EXPECT_TRUE(settings->IsVibrationOn());
    EXPECT_FALSE(store->HasKey("soundOptions")) << "restoring must not write the defaults";
}

TEST_F(SettingsTest, SoundSwitchMutesStoresAtOnceAndFadesItsIconThenRestoresAllOfIt) {
    Open();
    Frames(1);
    panel->SetActive(true);
    // At 60 frames a second the 0.45 s fade takes 27 frames, and the spare one makes 28.
    Frames(kFadeFrames);
    ExpectColorNear(sound->Icon->color(), Constants::Yellow);

    sound->Switch();
    EXPECT_FALSE(sound->Value);
    EXPECT_FALSE(settings->IsSoundOn());
    EXPECT_FLOAT_EQ(engine::Audio::Volume(), 0.0f);
    // The fallback passed to OnDisk is the opposite of the expected value, so a missing key fails
    // here instead of passing by default. The check after the second tap swaps the two numbers for
    // the same reason.
    EXPECT_EQ(OnDisk("soundOptions", 1), 0) << "a setting must reach disk with the tap";
    // 14 frames are about 0.23 s, roughly half of the fade, so the red channel must still be
    // clearly above the gray it is heading for.
    Frames(kFadeFrames / 2);
    EXPECT_GT(sound->Icon->color().r, Constants::MidGray.r + 0.05f) << "the icon fades, it does not jump";
    // Subtracting the half already run keeps the total at kFadeFrames even if that number becomes
    // odd.
    Frames(kFadeFrames - kFadeFrames / 2);
    ExpectColorNear(sound->Icon->color(), Constants::MidGray);
    EXPECT_TRUE(engine::Haptics::Enabled()) << "the sound switch left the vibration alone";

    sound->Switch();
    EXPECT_TRUE(sound->Value);
    EXPECT_FLOAT_EQ(engine::Audio::Volume(), 1.0f);
    EXPECT_EQ(OnDisk("soundOptions", 0), 1);
    Frames(kFadeFrames);
    ExpectColorNear(sound->Icon->color(), Constants::Yellow);
}

TEST_F(SettingsTest, VibrationSwitchSilencesEveryPulseAndStoresAtOnce) {
    Open();
    Frames(1);
    panel->SetActive(true);
    vibration->Switch();
    EXPECT_FALSE(engine::Haptics::Enabled());
    EXPECT_FALSE(settings->IsVibrationOn());
    EXPECT_EQ(OnDisk("vibrationOptions", 1), 0);
    // Counted after the tap, so a pulse given by the tap itself could not upset the comparison.
    const int pulses = engine::Haptics::AcceptedPulses();
    engine::Haptics::Pulse();
    EXPECT_EQ(engine::Haptics::AcceptedPulses(), pulses);
    EXPECT_FLOAT_EQ(engine::Audio::Volume(), 1.0f) << "the vibration switch left the sound alone";
}

TEST_F(SettingsTest, RestartAfterATapRestoresTheSettingAndShowsItWhenThePanelOpens) {
    Open();
    Frames(1);
    panel->SetActive(true);
    sound->Switch();
    Restart();
    // Still the value left by the audio reset: the stored 0 is applied during the first frame, not
    // while the scene is built.
    EXPECT_FLOAT_EQ(engine::Audio::Volume(), 1.0f);

    Frames(1);
    EXPECT_FLOAT_EQ(engine::Audio::Volume(), 0.0f);
    EXPECT_FALSE(sound->Value);
    EXPECT_TRUE(vibration->Value);
    panel->SetActive(true);
    Frames(kFadeFrames);
    ExpectColorNear(sound->Icon->color(), Constants::MidGray);
    ExpectColorNear(vibration->Icon->color(), Constants::Yellow);
}

// `sound` and `vibration` are the raw integers put in the store. The two flags are what they must
// read as after a restart.
struct Stored {
    const char* name;
    int sound;
    int vibration;
    bool soundOn;
    bool vibrationOn;
};

void PrintTo(const Stored& c, std::ostream* os) { *os << c.name; }

class StoredSettingsTest : public SettingsTest, public ::testing::WithParamInterface<Stored> {};

TEST_P(StoredSettingsTest, OnlyAStoredOneReadsAsOn) {
    const Stored& c = GetParam();
    store->SetInt("soundOptions", c.sound);
    store->SetInt("vibrationOptions", c.vibration);
    // Restart() reopens the store without saving, so the values have to be on disk before it. If
    // the save fails, the rest would test nothing, hence the ASSERT.
    ASSERT_TRUE(store->Save());
    Restart();
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Audio::Volume(), c.soundOn ? 1.0f : 0.0f);
    EXPECT_EQ(engine::Haptics::Enabled(), c.vibrationOn);
    EXPECT_EQ(sound->Value, c.soundOn);
    EXPECT_EQ(vibration->Value, c.vibrationOn);
}

// The last row tells "equal to 1" from "not zero": 2 and -1 both have to read as off. The row
// names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Settings, StoredSettingsTest,
                         ::testing::Values(Stored{"SoundOff", 0, 1, false, true},
                                           Stored{"VibrationOff", 1, 0, true, false},
                                           Stored{"OddValuesReadAsOff", 2, -1, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
